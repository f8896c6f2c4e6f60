/*
 * Finds a serial number's SNs record and writes one field of it, either a step's duration or the
 * client model. Both writers follow the same path: open the record by serial, check for an empty
 * result, put the recordset in edit mode, set the field and update. They share no state, so each
 * call opens its own recordset, and database messages come back through the caller's error
 * pointer, which may be null. Only the duration writer may have a missing record added.
 */
#include "calibration_wizard/step_durations.h"

#include <chrono>
#include <cmath>

namespace calibration_wizard {

namespace {

const QString kSelectSnsRecord = QStringLiteral("SELECT * FROM SNs WHERE SN = ?");

// A null result means the query itself failed; a serial number without a record gives a recordset
// that is already at its end, so callers test both.
std::unique_ptr<platform::db::Recordset> openSnsRecord(platform::db::Database& db,
                                                       const QString& serial, QString* error) {
    platform::db::Error dbError;
    auto rs = db.openQuery(kSelectSnsRecord, {serial}, &dbError);
    if (!rs && error)
        *error = dbError.message;
    return rs;
}

bool updateRecord(platform::db::Recordset& rs, QString* error) {
    platform::db::Error dbError;
    if (rs.update(&dbError))
        return true;
    if (error)
        *error = dbError.message;
    return false;
}

} // namespace

float stepMinutes(platform::Clock::time_point start, platform::Clock::time_point end) {
    using std::chrono::floor;
    using std::chrono::seconds;
    // Each time is cut to whole seconds before the subtraction, so fractions never carry over:
    // 10.9 s to 71.1 s counts as 71 - 10 = 61 s, which gives 1.02 minutes.
    const auto elapsed =
        floor<seconds>(end.time_since_epoch()) - floor<seconds>(start.time_since_epoch());
    const double minutes = static_cast<double>(elapsed.count()) / 60.0;
    return QString::number(minutes, 'f', 2).toFloat();
}

bool storeStepDuration(platform::db::Database* db, const QString& serial, const QString& field,
                       float minutes, const std::function<std::optional<QString>()>& addRecord,
                       QString* error) {
    if (!db)
        return false;
    auto rs = openSnsRecord(*db, serial, error);
    if (!rs)
        return false;
    if (rs->eof()) {
        // A returned text means the adding failed; nullopt means it went through and the lookup is
        // worth repeating.
        if (const std::optional<QString> added = addRecord()) {
            if (error)
                *error = *added;
            return false;
        }
        // The first recordset was read before the record was added, so a fresh query is needed to
        // reach it.
        rs = openSnsRecord(*db, serial, error);
        // The record added holds the typed serial number, which may differ from the one read.
        if (!rs || rs->eof())
            return false;
    }
    rs->edit();
    rs->setValue(field, minutes);
    return updateRecord(*rs, error);
}

std::optional<QString> updateStoredClientModel(platform::db::Database* db, const QString& serial,
                                               const QString& clientModel, QString* error) {
    if (!db)
        return std::nullopt;
    auto rs = openSnsRecord(*db, serial, error);
    if (!rs || rs->eof())
        return std::nullopt;
    const QString field = QStringLiteral("ModelClt");
    // An equal model returns before edit mode is entered, so the record is not written needlessly.
    // The caller sees nullopt here as for an error; only the text in error tells them apart.
    if (rs->value(field).toString() == clientModel)
        return std::nullopt;
    rs->edit();
    rs->setValue(field, clientModel);
    if (!updateRecord(*rs, error))
        return std::nullopt;
    return rs->value(field).toString();
}

} // namespace calibration_wizard
