// Supply replies and byte texts as any bytes through the recalibration window's decoding: the
// EEPROM byte-text codecs, the serial rows and identification from GMAX.
// fuzz-links: calibration_wizard
// fuzz-seconds: 45

#include "calibration_wizard/eeprom_codecs.h"
#include "calibration_wizard/identification.h"
#include "calibration_wizard/serial_number.h"
#include "fuzz/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace calibration_wizard;
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));

    bool isNumber = false;
    const int value = DigitsToValue(text).toInt(&isNumber);
    FUZZ_CHECK(isNumber && value >= 0 && value <= 255);
    for (const CellScale scale : {CellScale::Volts, CellScale::Amperes}) {
        // A cell that decodes encodes back to itself ("80", the other zero, as "00").
        if (const auto offset = DecodeOffset(text, scale)) {
            const QString cell = EncodeOffset(*offset, scale);
            FUZZ_CHECK(cell == text || (text == QStringLiteral("80") && cell == "00"));
        }
    }
    if (size >= sizeof(float)) {
        float number = 0;
        std::memcpy(&number, data, sizeof number);
        const QString cell = EncodeOffset(number, CellScale::Volts);
        FUZZ_CHECK(cell.size() == 2 && DecodeOffset(cell, CellScale::Volts).has_value());
    }

    const QString serial = appendSerialRow(QString(), bytes);
    FUZZ_CHECK(serial.size() <= 4);
    FUZZ_CHECK(!serial.startsWith(u' ') && !serial.endsWith(u' '));

    const SupplyIdentity identity = identityFromGmax(text);
    FUZZ_CHECK(std::isfinite(identity.ratedVolt) && std::isfinite(identity.ratedCurr));
    FUZZ_CHECK(identity.connected || (identity.ratedVolt == 30.0f && identity.ratedCurr == 3.0f));
    ratingText(identity.ratedVolt, identity.ratedCurr);
    modelIndexForVolts(identity.ratedVolt);
    return 0;
}
