#pragma once

#include "calibration_records/spot_rows.h"
#include "platform/database.h"

#include <QDate>

#include <optional>

// Writing and looking up test records: the SNs summary of a serial number and the REPORT rows of
// its latest stored test. Every serial number, model, tester and equipment text reaches the
// database as a bound value.
namespace calibration_records {

// What a record is written from: the header boxes, the rated values and the station mode.
struct RecordInputs {
    TestHeader header;
    float ratedVolt = 0; // V
    float ratedCurr = 0; // A
    int mode = 3;        // station mode 0-3; mode 3 keeps no records
    QDate today;
};

// After a calibration run: creates or updates the serial number's SNs record (header fields,
// TestByP31, DateP31, TTime counted up). Mode 3 writes nothing and succeeds.
bool saveSnRecord(platform::db::Database* db, const RecordInputs& in, platform::db::Error* error);

// Before a report is printed: the SNs record (created or updated) and the serial number's REPORT
// rows replaced by the grids' data rows, all in one transaction, so that on any error the file
// keeps exactly what it held. `voltage` gives the row count; empty cells are stored as Null.
// Mode 3 writes nothing and succeeds.
bool storeTestRecord(platform::db::Database* db, const RecordInputs& in, bool passed,
                     const SpotRows& voltage, const SpotRows& current, platform::db::Error* error);

// The client model stored for a serial number, or "0000" when there is no record or its ModelClt
// is empty. nullopt when the lookup failed (no database, a database error).
std::optional<QString> lookupClientModel(platform::db::Database* db, const QString& serial,
                                         platform::db::Error* error);

// A stored Pass text read as a verdict: only a true text passes; an empty field does not.
bool passedFromText(const QVariant& stored);

} // namespace calibration_records
