/*
 * Opens the calibration database and, when the file did not exist before, creates its three tables
 * and fills TB1 with one zeroed row per EEPROM row. The field lists define the columns of those
 * tables. Creation counts as done only when all three tables are made; otherwise the new file is
 * removed again, so the next call starts afresh instead of taking a partly built file for an
 * existing database.
 */
#include "calibration_wizard/calibration_database.h"

#include "protocol/eeprom.h"

#include <QFile>
#include <QFileInfo>

namespace calibration_wizard {

namespace {

using platform::db::FieldDef;
using platform::db::FieldType;

FieldDef text(const char* name, int size) {
    return {QString::fromLatin1(name), FieldType::Text, size};
}
// These types carry no text length, so the size is 0.
FieldDef typed(const char* name, FieldType type) {
    return {QString::fromLatin1(name), type, 0};
}

void removeFiles(const QString& path) {
    // The empty suffix stands for the database file itself; the other two are the names SQLite
    // gives its write-ahead log and shared-memory file. Removing a file that is not there does no
    // harm.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

} // namespace

const std::vector<FieldDef>& tb1Fields() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The seed rows in openCalibrationDatabase follow this column order, so a change
    // here needs one there.
    static const std::vector<FieldDef> fields = {typed("Add", FieldType::Integer), text("ED1", 2),
                                                 text("ED2", 2), text("ED3", 2), text("ED4", 2)};
    return fields;
}

const std::vector<FieldDef>& reportFields() {
    static const std::vector<FieldDef> fields = {text("SN", 16), text("Step", 3), text("SV", 6),
                                                 text("DV", 6),  text("OV", 6),   text("SC", 6),
                                                 text("DC", 6),  text("OC", 6)};
    return fields;
}

const std::vector<FieldDef>& snsFields() {
    static const std::vector<FieldDef> fields = {text("SN", 16),
                                                 text("ModelClt", 16),
                                                 text("MaxV", 6),
                                                 text("MaxC", 6),
                                                 text("TEquipment", 32),
                                                 text("AmbientTemp", 3),
                                                 text("TestByP31", 24),
                                                 text("TestByQA", 24),
                                                 typed("DateP31", FieldType::Date),
                                                 typed("DateQA", FieldType::Date),
                                                 text("Pass", 6),
                                                 typed("CTimeD", FieldType::Single),
                                                 typed("CTimeV", FieldType::Single),
                                                 typed("CTimeC", FieldType::Single),
                                                 typed("TTime", FieldType::Integer)};
    return fields;
}

DatabaseOutcome openCalibrationDatabase(const QString& path, const QString& password) {
    DatabaseOutcome outcome;
    // Taken before the open, which may make the file itself; asked afterwards, a new database
    // could pass for an existing one and get no tables.
    const bool exists = QFileInfo::exists(path);
    platform::db::Error error;
    outcome.db = platform::db::Database::open(path, password, !exists, &error);
    // A failed open deletes nothing, so an existing file that would not open stays in place.
    if (!outcome.db) {
        outcome.error = error.message;
        return outcome;
    }
    // An existing database is returned as it is, its tables neither checked nor seeded.
    if (exists)
        return outcome;

    std::vector<QVariantList> seedRows;
    seedRows.reserve(protocol::kEepromRowCount);
    const QString zero = QStringLiteral("00");
    for (int row = 0; row < protocol::kEepromRowCount; ++row)
        seedRows.push_back({row, zero, zero, zero, zero});
    // The && chain stops at the first table that fails, so error still holds that table's message
    // for the text below.
    const bool made =
        outcome.db->createTable(QStringLiteral("TB1"), tb1Fields(), seedRows, &error) &&
        outcome.db->createTable(QStringLiteral("REPORT"), reportFields(), {}, &error) &&
        outcome.db->createTable(QStringLiteral("SNs"), snsFields(), {}, &error);
    if (!made) {
        // The database is closed before its files are removed, since Windows refuses to delete a
        // file that is held open. Only a file that was absent at the start gets here, so earlier
        // records are not lost.
        outcome.db.reset();
        removeFiles(path);
        outcome.error = QStringLiteral("The database file \"%1\" cannot be created: %2")
                            .arg(path, error.message);
        return outcome;
    }
    outcome.created = true;
    return outcome;
}

} // namespace calibration_wizard
