// Bus address texts as the address lists and boxes hold them, to the AddrField of a frame: the
// protocol's parse and the panels' DefModule::AddrCode, on texts of any characters.
// fuzz-links: protocol shell

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_text.h"
#include "protocol/addr_field.h"
#include "protocol/device_hex.h"
#include "shell/def_module_conversions.h"

#include <string_view>

using namespace protocol;

namespace {

// The address a text names: one or two ASCII digits with a value of 0 to 31.
std::optional<int> expectedAddress(const QString& text) {
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= kMaxAddress ? std::optional<int>(value) : std::nullopt;
}

// Only a text naming an address gives a field, and the field decodes to that address.
void checkAddrCode(const QString& text) {
    const auto code = DefModule::AddrCode(text);
    const auto expected = expectedAddress(text);
    FUZZ_CHECK(code.ok() == expected.has_value());
    if (code) {
        FUZZ_CHECK(code->size() == 2);
        FUZZ_CHECK(DeviceHex::decodeByte(code->toStdString()) == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);
    const auto address = parseAddress(text);
    FUZZ_CHECK(address.ok() == expectedAddress(fuzz::latin1Of(data, size)).has_value());
    if (address) {
        FUZZ_CHECK(*address >= kMinAddress && *address <= kMaxAddress);
        const auto field = addrField(*address);
        FUZZ_CHECK(field && DeviceHex::decodeByte(*field) == *address);
    }
    checkAddrCode(fuzz::latin1Of(data, size));
    checkAddrCode(fuzz::utf8Of(data, size));
    checkAddrCode(fuzz::utf16Of(data, size));
    return 0;
}
