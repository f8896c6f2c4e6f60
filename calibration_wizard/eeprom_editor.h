#pragma once

#include "platform/database.h"
#include "protocol/command_frame.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <variant>

// The EEPROM table editor's rules, widget-free: the image table TB1 (Add, ED1-ED4) read through
// a recordset, the dump stored into it, the calibration region cleared, records and row boxes
// turned into SEEP requests, and the byte nudge.
namespace calibration_wizard {

// The byte fields of TB1, ED1 to ED4 (index 1-4; 0 is "Add").
inline constexpr std::array<const char*, 5> kTb1Fields = {"Add", "ED1", "ED2", "ED3", "ED4"};

// The rows the table Write sends: up to 7 and from 58 on.
constexpr bool editorWritesRow(int row) {
    return row <= 7 || row >= 58;
}

// A dump the editor takes: at least 1443 characters with "OK" at 1441-1442.
bool eepromDumpAccepted(std::string_view reply);

// Stores the rows of an accepted dump into the records of the image: dump row r into every
// record whose Add is r (records without a row number 0-159 keep their fields). Every record is
// opened and saved; a field changes only when it holds another text. Leaves the first record
// current. False with the database's error when a record could not be saved; one that another
// program sharing the database caused ends the saving at once.
bool loadEepromDumpInto(platform::db::Recordset& image, std::string_view dump,
                        platform::db::Error* error);

// Sets ED1-ED4 of every record from position `from` (0-based) on whose Add lies in 58-149 to
// "00". Records before it keep their values. Failures as loadEepromDumpInto.
bool clearCalibrationRegion(platform::db::Recordset& image, int from, platform::db::Error* error);

// A byte text as the editor sends it: a single decimal digit gets a leading "0" ("5" is "05");
// every other text is unchanged.
QString padByteText(const QString& text);

// Why a row cannot be sent, for the operator.
struct RowRefusal {
    QString reason;
};
inline constexpr char kProtectedRowMessage[] = "Address Add 8~57 row can't write !";

// The SEEP of the single-row boxes: the row number text and the four byte texts. Refused: a
// text that is no number, a row of 8-57 (the message above), a row outside 0-159, a byte that
// is not two DeviceHex characters after padding.
std::variant<protocol::Request, RowRefusal>
singleRowRequest(const QString& rowText, const std::array<QString, 4>& byteTexts);

// The SEEP of the current record of the image, or why it cannot be sent (naming its row).
std::variant<protocol::Request, RowRefusal> recordRequest(const platform::db::Recordset& image);

// The row number a row box holds: the number rounded half to even; nullopt for a text that is
// no number or a number beyond the Integer range.
std::optional<int> rowNumberOf(const QString& text);

// The largest nudge step in either direction; a larger one counts as this.
inline constexpr int kLargestNudgeStep = 127;

// A byte text moved by `step` steps in sign-and-magnitude form, within -127 to +127; a negative
// byte that reaches zero exactly stays "80".
QString nudgeByte(const QString& byteText, int step);

} // namespace calibration_wizard
