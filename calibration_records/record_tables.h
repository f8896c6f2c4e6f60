#pragma once

#include "platform/database.h"

#include <vector>

// The test-record tables of "Calibration.dt": one SNs record per serial number and the spot rows
// of its latest stored test in REPORT.
namespace calibration_records {

inline const QString kSnsTable = QStringLiteral("SNs");
inline const QString kReportTable = QStringLiteral("REPORT");

// Fields in their order in the file.
const std::vector<platform::db::FieldDef>& snsFields();
const std::vector<platform::db::FieldDef>& reportFields();

// Creates both tables, REPORT first, as a new file gets them; a table that exists is left alone.
bool createRecordTables(platform::db::Database& db, platform::db::Error* error);

} // namespace calibration_records
