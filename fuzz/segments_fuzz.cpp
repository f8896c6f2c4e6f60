// Front-panel display data: SegmentBytes in DeviceHex decoded to digit text.
// fuzz-links: protocol

#include "fuzz/fuzz_check.h"
#include "protocol/segment_byte.h"

#include <string>
#include <string_view>

using namespace protocol;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view display = fuzz::bytesOf(data, size);
    const std::string digits = segToDigits(display);

    // Digits and points only, at most two characters for each pair of DeviceHex characters, and
    // the characters outside "0".."?" are skipped as if they were not there.
    std::string kept;
    for (char c : display)
        if (c >= '0' && c <= '?')
            kept += c;
    FUZZ_CHECK(digits.size() <= kept.size());
    for (char c : digits)
        FUZZ_CHECK((c >= '0' && c <= '9') || c == '.');
    FUZZ_CHECK(segToDigits(kept) == digits);

    for (std::size_t i = 0; i < size; ++i) {
        const SegmentByte byte{data[i]};
        if (const auto d = byte.digit())
            FUZZ_CHECK(*d >= '0' && *d <= '9');
        FUZZ_CHECK(SegmentByte{static_cast<std::uint8_t>(data[i] | 0x80)}.digit() == byte.digit());
    }
    return 0;
}
