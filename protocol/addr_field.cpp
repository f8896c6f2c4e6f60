/*
 * Turns a bus address number into the characters a frame carries and, separately, reads such a
 * number from decimal text. Both directions report a bad address through one shared refusal, which
 * quotes the number or text given.
 */
#include "protocol/addr_field.h"

#include "protocol/device_hex.h"

#include <cstdint>

namespace protocol {

namespace {

Refusal badAddress(std::string what) {
    return {RefusalKind::BadAddress, "bus address " + what + " is not 0 to 31"};
}

} // namespace

Result<std::string> addrField(int address) {
    if (address < kMinAddress || address > kMaxAddress)
        return badAddress(std::to_string(address));
    return DeviceHex::encodeByte(static_cast<std::uint8_t>(address));
}

Result<int> parseAddress(std::string_view text) {
    // At most two digits keep the value at 99 or less, so the sum below cannot overflow.
    if (text.empty() || text.size() > 2)
        return badAddress('"' + std::string(text) + '"');
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return badAddress('"' + std::string(text) + '"');
        value = value * 10 + (c - '0');
    }
    // No lower test is needed, since digits without a sign cannot give a negative number.
    if (value > kMaxAddress)
        return badAddress('"' + std::string(text) + '"');
    return value;
}

} // namespace protocol
