#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <variant>

// What the Define step writes into a new supply: the model's built-in base data (rows 0-5 and 7;
// row 6 is never written) and the typed serial number (rows 156-159).
namespace calibration_wizard {

// The base-data rows written, in order.
inline constexpr std::array<int, 7> kBaseDataWrittenRows = {0, 1, 2, 3, 4, 5, 7};

// The 8 DeviceHex characters (cell 1 first) of a base-data row of a model (0 = 20 V / 10 A,
// 1 = 40 V / 5 A, 2 = 60 V / 3.3 A); nullopt for another model index or a row not written.
std::optional<std::string> baseDataRowText(int modelIndex, int row);

// The longest serial number the supply holds: 4 rows of 4 character codes.
inline constexpr int kSerialCapacity = 16;

// The four row texts of rows 156-159 for a serial number: character i's code page 1252 code in
// cell i, "00" where no character is left.
using SerialRowTexts = std::array<std::string, 4>;
struct SerialRefusal {
    QString reason; // one sentence for the operator
};

// The serial number trimmed of spaces, encoded; refused when it has more characters than the
// rows hold or a character that code page 1252 cannot carry, since the supply would then hold
// another serial number than the one typed and recorded.
std::variant<SerialRowTexts, SerialRefusal> encodeSerialRows(const QString& typedSerial);

} // namespace calibration_wizard
