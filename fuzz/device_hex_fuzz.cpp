// DeviceHex, the two-character byte code of addresses, display digits and EEPROM bytes: decoding
// any text, and encoding any bytes.
// fuzz-links: protocol

#include "fuzz/fuzz_check.h"
#include "protocol/device_hex.h"

#include <algorithm>
#include <span>
#include <string_view>

using namespace protocol;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);

    // A text decodes exactly when it is DeviceHex of even length, and decodes to bytes that
    // encode back to it.
    const auto bytes = DeviceHex::decode(text);
    FUZZ_CHECK(bytes.has_value() == (DeviceHex::isValid(text) && text.size() % 2 == 0));
    if (bytes) {
        FUZZ_CHECK(bytes->size() == text.size() / 2);
        FUZZ_CHECK(DeviceHex::encode(*bytes) == text);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto nibble = DeviceHex::nibble(text[i]);
        FUZZ_CHECK(nibble.has_value() == (text[i] >= '0' && text[i] <= '?'));
        if (nibble)
            FUZZ_CHECK(DeviceHex::digit(*nibble) == text[i]);
    }
    const auto byte = DeviceHex::decodeByte(text);
    FUZZ_CHECK(byte.has_value() == (text.size() == 2 && bytes.has_value()));

    // Any bytes encode to a text twice as long that decodes back to them.
    const std::string encoded = DeviceHex::encode(std::span(data, size));
    FUZZ_CHECK(encoded.size() == 2 * size);
    FUZZ_CHECK(DeviceHex::isValid(encoded));
    const auto decoded = DeviceHex::decode(encoded);
    FUZZ_CHECK(decoded && std::equal(decoded->begin(), decoded->end(), data, data + size));
    return 0;
}
