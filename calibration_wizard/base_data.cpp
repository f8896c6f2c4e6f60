/*
 * Supplies the row texts for a new supply: constant base data looked up by model and row, and a
 * typed serial number encoded as two digits per character. Both report what they cannot deliver
 * through their return value, nullopt or a refusal with its reason, and neither sends anything
 * itself.
 */
#include "calibration_wizard/base_data.h"

#include "calibration_wizard/eeprom_codecs.h"
#include "calibration_wizard/serial_number.h"
#include "protocol/eeprom.h"

#include <algorithm>

namespace calibration_wizard {

namespace {

constexpr int kBaseDataModels = 3;

// Rows 0-7 of each model as the supply keeps them; row 6 (empty here) is never written.
constexpr std::array<std::array<const char*, 8>, kBaseDataModels> kBaseDataTable = {{
    {"00000008", "3214?:04", "0:0:0200", "00<903>7", "00000000", "50500103", "", "00<90000"},
    {"00000008", "640:7=08", "0:0:0200", "019201?6", "00000000", "50500102", "", "01920000"},
    {"00000008", "<8057=08", "0:0:0200", "02580154", "00000000", "????0202", "", "02580000"},
}};

} // namespace

std::optional<std::string> baseDataRowText(int modelIndex, int row) {
    if (modelIndex < 0 || modelIndex >= kBaseDataModels)
        return std::nullopt;
    // Row 6 has an empty text in the table, so the list of written rows decides, which also keeps
    // the index below within the table.
    if (std::find(kBaseDataWrittenRows.begin(), kBaseDataWrittenRows.end(), row) ==
        kBaseDataWrittenRows.end())
        return std::nullopt;
    return std::string(
        kBaseDataTable[static_cast<std::size_t>(modelIndex)][static_cast<std::size_t>(row)]);
}

std::variant<SerialRowTexts, SerialRefusal> encodeSerialRows(const QString& typedSerial) {
    // Trimming comes first, so outer spaces do not count towards the capacity.
    const QString serial = trimSpaces(typedSerial);
    if (serial.size() > kSerialCapacity)
        return SerialRefusal{QStringLiteral("The serial number \"%1\" has %2 characters; the "
                                            "supply holds at most %3.")
                                 .arg(serial)
                                 .arg(serial.size())
                                 .arg(kSerialCapacity)};
    SerialRowTexts rows;
    // The loop runs over the whole capacity, not the typed length, so unused cells are filled with
    // "00". A five-character serial fills row 0 and the first cell of row 1; an empty one gives
    // four rows of zeros.
    for (int i = 0; i < kSerialCapacity; ++i) {
        QString cell = QStringLiteral("00");
        if (i < serial.size()) {
            const auto code = cp1252Code(serial[i]);
            if (!code)
                return SerialRefusal{
                    // Rows already filled are dropped with this return, so a caller never gets
                    // part of a serial number.
                    QStringLiteral("The serial number \"%1\" holds the character \"%2\", which "
                                   "the supply cannot keep.")
                        .arg(serial, serial[i])};
            cell = SerialByteToDigits(*code);
        }
        rows[static_cast<std::size_t>(i / protocol::kBytesPerRow)] += cell.toStdString();
    }
    return rows;
}

} // namespace calibration_wizard
