#pragma once

#include "platform/database.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// "Calibration.dt", the recalibration database of station modes 0-2.
namespace calibration_wizard {

// The fields of the three tables, in the order of their columns; the records' writers and
// readers (calibration_records) use the same lists.
const std::vector<platform::db::FieldDef>& tb1Fields(); // Add, ED1-ED4: the EEPROM editor's image
const std::vector<platform::db::FieldDef>& reportFields(); // spot rows of the latest stored tests
const std::vector<platform::db::FieldDef>& snsFields();    // one summary record per serial number

// The EEPROM editor's record source: TB1 in row order. "Add" is an SQL keyword, so quoted.
inline constexpr char kEepromEditorSource[] = "SELECT * FROM TB1 ORDER BY \"Add\"";

struct DatabaseOutcome {
    std::unique_ptr<platform::db::Database> db;
    std::optional<QString> error; // names the file, never the password
    bool created = false;
};

// Opens the file with the password, checking nothing in it; a missing file is created with TB1
// and its 160 seed rows (row number, four "00" bytes) in one transaction, then REPORT, then SNs.
// A file whose creation fails half-way is removed again, so the next start creates it afresh.
DatabaseOutcome openCalibrationDatabase(const QString& path, const QString& password);

} // namespace calibration_wizard
