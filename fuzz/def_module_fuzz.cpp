// DefModule's conversions of texts from boxes, cells and replies: the decimal separator fix and
// the decoding of front-panel display data.
// fuzz-links: shell

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "shell/def_module_conversions.h"

namespace {

void checkFixDecimal(const QString& text) {
    // Only the first "," or "." changes, and it becomes ".".
    const QString fixed = DefModule::FixDecimal(text);
    FUZZ_CHECK(fixed.size() == text.size());
    qsizetype separators = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool separator = text[i] == u',' || text[i] == u'.';
        if (separator && separators++ == 0)
            FUZZ_CHECK(fixed[i] == u'.');
        else
            FUZZ_CHECK(fixed[i] == text[i]);
    }
    FUZZ_CHECK(DefModule::FixDecimal(fixed) == fixed);
}

void checkSegToDigits(const QString& data) {
    // Digits and points only, and every character outside "0".."?" is skipped as if it were not
    // there (an unpaired surrogate included).
    const QString digits = DefModule::SegToDigits(data);
    for (QChar c : digits)
        FUZZ_CHECK((c >= u'0' && c <= u'9') || c == u'.');
    FUZZ_CHECK(digits.size() <= data.size());
    QString kept;
    for (QChar c : data)
        if (c >= u'0' && c <= u'?')
            kept += c;
    FUZZ_CHECK(DefModule::SegToDigits(kept) == digits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const QString& text :
         {fuzz::latin1Of(data, size), fuzz::utf8Of(data, size), fuzz::utf16Of(data, size)}) {
        checkFixDecimal(text);
        checkSegToDigits(text);
    }
    return 0;
}
