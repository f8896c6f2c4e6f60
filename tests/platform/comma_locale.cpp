/*
 * Switches three independent locale settings to German and puts them back on destruction. The
 * constructor saves all three before changing any. The C library's switch may fail without an
 * error, so callers ask cLibraryUsesComma() before relying on it.
 */
#include "comma_locale.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

// A numpunct with the German separators, for the C++ global locale.
class CommaNumpunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The byte 3 means groups of three digits, repeated: 1234567 prints as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

bool setCLocale() {
    if (std::setlocale(LC_ALL, kLocaleName))
        return true;
    // Not installed: build it once into a folder that lives as long as the process.
    static std::unique_ptr<QTemporaryDir> folder;
    // Later objects reuse the folder, even if localedef failed; setlocale below then reports the
    // failure.
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), folder->filePath(QLatin1String(kLocaleName))});
        localedef.waitForFinished(int(QDeadlineTimer(60000).remainingTime()));
    }
    // Must precede the second setlocale, which searches this folder for the locale.
    qputenv("LOCPATH", folder->path().toLocal8Bit());
    return std::setlocale(LC_ALL, kLocaleName) != nullptr;
}

} // namespace

CommaLocale::CommaLocale()
    : oldQtLocale_(QLocale()), oldCppLocale_(std::locale()),
      oldCLocale_(std::setlocale(LC_ALL, nullptr)) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The new locale owns the facet. It has no name, so the C library needs its own switch.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    setCLocale();
}

CommaLocale::~CommaLocale() {
    // oldCLocale_ is a copy because later setlocale calls may overwrite the returned text.
    std::setlocale(LC_ALL, oldCLocale_.c_str());
    qunsetenv("LOCPATH");
    std::locale::global(oldCppLocale_);
    QLocale::setDefault(oldQtLocale_);
}

bool CommaLocale::cLibraryUsesComma() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return std::string(text) == "1,5";
}
