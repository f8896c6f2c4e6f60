#pragma once

#include "protocol/result.h"

#include <string>
#include <string_view>

namespace protocol {

inline constexpr int kMinAddress = 0;
inline constexpr int kMaxAddress = 31;

// AddrField: the bus address 0-31 as one byte in DeviceHex (13 -> "0=", 29 -> "1=", 31 -> "1?").
// Any other number is refused.
Result<std::string> addrField(int address);

// An address text as the address lists hold it: one or two decimal digits ("7", "07", "31")
// whose value is 0-31. Anything else (blanks, signs, letters, "32", "007") is refused, so no
// text is ever copied into a frame.
Result<int> parseAddress(std::string_view text);

} // namespace protocol
