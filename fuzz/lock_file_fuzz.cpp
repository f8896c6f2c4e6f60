// The process number that another program's serial lock file names, on contents of any bytes.
// fuzz-links: platform

#include "fuzz/fuzz_check.h"
#include "platform/tty_port.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto process = platform::lockFileProcess(text);
    // The number stands after blanks, in decimal digits, and names a process only when above 0.
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    std::size_t digits = at;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (process) {
        FUZZ_CHECK(*process > 0);
        FUZZ_CHECK(digits > at);
        long value = 0;
        for (std::size_t k = at; k < digits; ++k)
            value = value * 10 + (text[k] - '0');
        FUZZ_CHECK(value == *process);
    } else {
        // Nothing: no digits, only zeros, or a number too large for a process.
        bool zero = true;
        for (std::size_t k = at; k < digits; ++k)
            zero = zero && text[k] == '0';
        FUZZ_CHECK(digits == at || zero || digits - at > 18);
    }
    return 0;
}
