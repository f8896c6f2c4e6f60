#include "calibration_records/record_tables.h"

namespace calibration_records {

using platform::db::FieldDef;
using platform::db::FieldType;

const std::vector<FieldDef>& snsFields() {
    static const std::vector<FieldDef> fields = {
        {QStringLiteral("SN"), FieldType::Text, 16},
        {QStringLiteral("ModelClt"), FieldType::Text, 16},
        {QStringLiteral("MaxV"), FieldType::Text, 6},
        {QStringLiteral("MaxC"), FieldType::Text, 6},
        {QStringLiteral("TEquipment"), FieldType::Text, 32},
        {QStringLiteral("AmbientTemp"), FieldType::Text, 3},
        {QStringLiteral("TestByP31"), FieldType::Text, 24},
        {QStringLiteral("TestByQA"), FieldType::Text, 24},
        {QStringLiteral("DateP31"), FieldType::Date, 0},
        {QStringLiteral("DateQA"), FieldType::Date, 0},
        {QStringLiteral("Pass"), FieldType::Text, 6},
        {QStringLiteral("CTimeD"), FieldType::Single, 0},
        {QStringLiteral("CTimeV"), FieldType::Single, 0},
        {QStringLiteral("CTimeC"), FieldType::Single, 0},
        {QStringLiteral("TTime"), FieldType::Integer, 0},
    };
    return fields;
}

const std::vector<FieldDef>& reportFields() {
    static const std::vector<FieldDef> fields = {
        {QStringLiteral("SN"), FieldType::Text, 16}, {QStringLiteral("Step"), FieldType::Text, 3},
        {QStringLiteral("SV"), FieldType::Text, 6},  {QStringLiteral("DV"), FieldType::Text, 6},
        {QStringLiteral("OV"), FieldType::Text, 6},  {QStringLiteral("SC"), FieldType::Text, 6},
        {QStringLiteral("DC"), FieldType::Text, 6},  {QStringLiteral("OC"), FieldType::Text, 6},
    };
    return fields;
}

bool createRecordTables(platform::db::Database& db, platform::db::Error* error) {
    if (!db.hasTable(kReportTable) && !db.createTable(kReportTable, reportFields(), {}, error))
        return false;
    return db.hasTable(kSnsTable) || db.createTable(kSnsTable, snsFields(), {}, error);
}

} // namespace calibration_records
