// Supply replies as any bytes through the recalibration program's EEPROM and GMAX decoding:
// the byte-text codecs, the serial rows and identification.
#include "calibration_wizard/eeprom_codecs.h"
#include "calibration_wizard/identification.h"
#include "calibration_wizard/serial_number.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calibration_wizard;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));

    const int value = DigitsToValue(text).toInt();
    if (value < 0 || value > 255)
        __builtin_trap();
    for (CellScale scale : {CellScale::Volts, CellScale::Amperes}) {
        if (const auto offset = DecodeOffset(text, scale)) {
            // What decodes encodes back to the same cell text (but "80", which is zero).
            const QString cell = EncodeOffset(*offset, scale);
            if (cell != text && text != QStringLiteral("80"))
                __builtin_trap();
        }
    }
    if (size >= sizeof(float)) {
        float number = 0;
        std::memcpy(&number, data, sizeof number);
        if (EncodeOffset(number, CellScale::Volts).size() != 2)
            __builtin_trap();
    }

    const QString serial = appendSerialRow(QString(), bytes);
    if (serial.size() > 4 || serial.startsWith(u' ') || serial.endsWith(u' '))
        __builtin_trap();

    const SupplyIdentity identity = identityFromGmax(text);
    if (!std::isfinite(identity.ratedVolt) || !std::isfinite(identity.ratedCurr))
        __builtin_trap();
    ratingText(identity.ratedVolt, identity.ratedCurr);
    modelIndexForVolts(identity.ratedVolt);
    return 0;
}
