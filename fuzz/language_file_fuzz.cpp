// Language files ("cn.mlg", "tw.mlg"): any bytes read as a file, then applied to the text table
// and the menu captions.
// fuzz-links: shell

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "shell/language_file.h"

#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace {

// One file for the whole run, rewritten for every input.
const QString& scratchFile() {
    static const QString path = [] {
        char name[] = "/tmp/language_file_fuzz.XXXXXX";
        const int fd = mkstemp(name);
        FUZZ_CHECK(fd >= 0);
        close(fd);
        std::atexit([] { QFile::remove(scratchFile()); });
        return QString::fromLocal8Bit(name);
    }();
    return path;
}

void apply(const QString& text) {
    MStrRecord texts;
    MenuCaptions captions;
    const int applied = shell::applyLanguageText(text, texts, captions);
    FUZZ_CHECK(applied >= 0 && applied <= text.size());
    for (int which = 0; which <= 2; ++which)
        (void)DefModule::GetKeyPart(which, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(scratchFile());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
                   static_cast<qint64>(size));
    }
    const shell::LanguageFile file = shell::readLanguageFile(scratchFile());
    FUZZ_CHECK(file.status == shell::LanguageFile::Status::Read ||
               file.status == shell::LanguageFile::Status::Damaged);
    if (file.status == shell::LanguageFile::Status::Read)
        apply(file.text);
    else
        FUZZ_CHECK(file.text.isEmpty() && !file.reason.isEmpty());
    apply(fuzz::utf16Of(data, size));
    return 0;
}
