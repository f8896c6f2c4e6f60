#pragma once

// The conversions every window of VKT uses: the bus address code of a command frame, the
// decoding of front-panel display digits and the decimal separator of number texts. Pure
// functions of their argument, built on the protocol layer.

#include "protocol/result.h"

#include <QString>

namespace DefModule {

// The two-character AddrField for an address text "00" to "31" (or one digit): "13" -> "0=",
// "29" -> "1=", "7" -> "07". Any other text is refused with a message, never copied into a frame.
protocol::Result<QString> AddrCode(const QString& addressText);

// Front-panel display data (SegmentBytes in DeviceHex) to digit text: "06=;6=" -> "12.5".
// Characters outside "0".."?" are skipped.
QString SegToDigits(const QString& displayData);

// The text with its first "," or "." made a "."; later separators stay ("1,234.5" -> "1.234.5").
QString FixDecimal(const QString& numberText);

} // namespace DefModule
