/*
 * Supplies the field lists of the two record tables and creates whichever of them a database does
 * not have yet.
 */
#include "calibration_records/record_tables.h"

#include "calibration_wizard/calibration_database.h"

namespace calibration_records {

using platform::db::FieldDef;

// The fields are those the recalibration window creates the tables with.
const std::vector<FieldDef>& snsFields() {
    return calibration_wizard::snsFields();
}

const std::vector<FieldDef>& reportFields() {
    return calibration_wizard::reportFields();
}

// If REPORT cannot be created, SNs is not tried. If SNs fails, a REPORT just created stays.
bool createRecordTables(platform::db::Database& db, platform::db::Error* error) {
    if (!db.hasTable(kReportTable) && !db.createTable(kReportTable, reportFields(), {}, error))
        return false;
    return db.hasTable(kSnsTable) || db.createTable(kSnsTable, snsFields(), {}, error);
}

} // namespace calibration_records
