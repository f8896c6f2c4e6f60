// The number rules that read texts from files, the database and replies: the leading number of a
// text, a text that is a number as a whole, and colour values ("&H00FF00&").
// fuzz-links: platform

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "platform/number_text.h"
#include "platform/twips_colour.h"

#include <cmath>

namespace {

void checkText(const QString& text) {
    const double leading = platform::leadingNumber(text);
    FUZZ_CHECK(!std::isnan(leading));
    // Reading stops at the first character that cannot continue the number.
    const double withTail = platform::leadingNumber(text + QStringLiteral("#"));
    FUZZ_CHECK(withTail == leading);

    // A text that is a number as a whole begins with that number.
    double whole = 0;
    if (platform::parseNumber(text, &whole)) {
        FUZZ_CHECK(!std::isnan(whole));
        qsizetype first = 0;
        while (first < text.size() && text[first].isSpace())
            ++first;
        const bool blanksOnly =
            text.first(first).count(u' ') + text.first(first).count(u'\t') == first;
        if (blanksOnly)
            FUZZ_CHECK(leading == whole);
    }

    (void)platform::parseColourValue(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkText(fuzz::latin1Of(data, size));
    checkText(fuzz::utf8Of(data, size));
    checkText(fuzz::utf16Of(data, size));
    return 0;
}
