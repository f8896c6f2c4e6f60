/*
 * Opens or creates the control database, adds the base tables it lacks, and reads and writes the
 * settings kept as text in SYS rows. Field lists and seed rows are chosen by table name, and
 * CreateTable joins the two into one table. SYS must exist before a recordset on it can be handed
 * to the settings functions. These move the recordset's current row with findFirst, so a caller
 * sharing it must find its own row again afterwards.
 */
#include "shell/control_database.h"

#include "platform/number_text.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace shell {

using platform::db::Database;
using platform::db::Error;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Recordset;

namespace {

const QString kSys = QStringLiteral("SYS");
const QString kMultiPS = QStringLiteral("MultiPS");
const QString kDescriptionT = QStringLiteral("DescriptionT");

constexpr int kAddresses = 32; // bus addresses 0-31, one MultiPS row each

// A number that a single-precision setting can hold; nothing for one beyond its range.
std::optional<float> singleValue(std::optional<double> number) {
    // The range is tested before the cast because C++ does not define the conversion of a double
    // beyond float's range. 1e39 gives nothing, so the caller keeps its default. NaN would pass
    // this test, but settingNumber never returns it.
    if (!number || std::abs(*number) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*number);
}

} // namespace

QString databasePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("VKT.DB"));
}

std::unique_ptr<Database> openControlDatabase(const QString& folder, const QString& password,
                                              Error* error) {
    const QString path = databasePath(folder);
    return Database::open(path, password, !QFileInfo::exists(path), error);
}

QStringList baseTableNames() {
    return {kSys, kMultiPS, kDescriptionT};
}

// Seed rows carry values without field names, so the field order here must match the value order
// in baseTableSeedRows.
std::vector<FieldDef> baseTableFields(const QString& table) {
    if (table == kSys)
        return {{"Object", FieldType::Text, 30}, {"Property", FieldType::Text, 30}};
    if (table == kMultiPS)
        return {{"AddressID", FieldType::Text, 4},
                {"Location", FieldType::Text, 20},
                {"Connect", FieldType::Boolean},
                {"Visible", FieldType::Boolean},
                {"MaxV", FieldType::Single},
                {"MinV", FieldType::Single},
                {"MaxC", FieldType::Single},
                {"MinC", FieldType::Single},
                {"MaxW", FieldType::Integer},
                {"MinW", FieldType::Integer},
                {"MaxT", FieldType::Long},
                {"MinT", FieldType::Long},
                {"Description", FieldType::Text, 255}};
    if (table == kDescriptionT)
        return {{"TableName", FieldType::Text, 50}, {"TableType", FieldType::Text, 8},
                {"Address", FieldType::Text, 8},    {"Location", FieldType::Text, 20},
                {"Sampling", FieldType::Integer},   {"Date", FieldType::Date},
                {"Time", FieldType::Date},          {"Description", FieldType::Text, 255}};
    return {};
}

// AddressID is seeded as two digits, "00" to "31", so a search for address 5 has to look for "05".
std::vector<QVariantList> baseTableSeedRows(const QString& table) {
    std::vector<QVariantList> rows;
    if (table == kSys) {
        // These start values apply to a newly created table and differ from the StartSettings
        // defaults: ThumbnailW is 35 here, but 20 when its row is missing or unreadable.
        rows = {{"CommPort", "1"},
                {"ThumbnailW", "35"},
                {"ThumbnailH", "26"},
                {"ShowTandL", "1"},
                {"Scale43", "N"}};
    } else if (table == kMultiPS) {
        // Location and Description stay Null; axis ranges 0-40 V, 0-10 A, 0-200 W, 0-180 s.
        for (int address = 0; address < kAddresses; ++address)
            rows.push_back({QString::asprintf("%02d", address), QVariant(), false, false, 40.0f,
                            0.0f, 10.0f, 0.0f, 200, 0, 180, 0, QVariant()});
    }
    // DescriptionT reaches this point with no rows and so starts empty.
    return rows;
}

bool CreateTable(Database& db, const QString& TableName, Error* error) {
    // An unknown name returns false with error untouched. Letter case counts here, unlike in
    // ensureBaseTables, so "sys" creates nothing.
    if (!baseTableNames().contains(TableName))
        return false;
    return db.createTable(TableName, baseTableFields(TableName), baseTableSeedRows(TableName),
                          error);
}

QStringList ensureBaseTables(Database& db, QStringList* errors) {
    const QStringList present = db.tableNames();
    QStringList created;
    for (const QString& name : baseTableNames()) {
        if (present.contains(name, Qt::CaseInsensitive))
            continue;
        // Each table gets its own Error, and a failure does not end the loop, so the tables after
        // it are still tried. The caller may pass null for errors to ignore the messages.
        Error error;
        if (CreateTable(db, name, &error))
            created << name;
        else if (errors)
            errors->append(error.message);
    }
    return created;
}

std::optional<double> settingNumber(Recordset& sys, const QString& object) {
    if (!sys.findFirst(QStringLiteral("Object"), object))
        return std::nullopt;
    double value = 0;
    // Text that parses to an infinity or NaN counts as no number, so callers can compare and round
    // the result freely.
    if (!platform::parseNumber(sys.value(QStringLiteral("Property")).toString(), &value) ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

StartSettings readStartSettings(Recordset& sys) {
    StartSettings settings;
    if (auto port = settingNumber(sys, QStringLiteral("CommPort"))) {
        // The range is tested after rounding, so a fraction is judged by the whole number it
        // becomes.
        const qint16 n = platform::roundToInt16(*port);
        if (n >= 1 && n <= 16)
            settings.commPortNo = n;
    }
    if (auto width = singleValue(settingNumber(sys, QStringLiteral("ThumbnailW"))))
        settings.thumbnailW = *width;
    if (auto height = singleValue(settingNumber(sys, QStringLiteral("ThumbnailH"))))
        settings.thumbnailH = *height;
    return settings;
}

StoreResult storeSetting(Recordset& sys, const QString& object, const QString& property,
                         IfMissing ifMissing, Error* error) {
    if (sys.findFirst(QStringLiteral("Object"), object)) {
        sys.edit();
    } else if (ifMissing == IfMissing::Add) {
        sys.addNew();
        sys.setValue(QStringLiteral("Object"), object);
    } else {
        // Nothing has been started on the recordset yet, so there is nothing to cancel, and error
        // stays as it was.
        return StoreResult::Missing;
    }
    sys.setValue(QStringLiteral("Property"), property);
    if (sys.update(error))
        return StoreResult::Stored;
    // Drops the pending edit or new row, so the next user of the shared recordset does not find it
    // in the middle of a change.
    sys.cancelUpdate();
    return StoreResult::Failed;
}

} // namespace shell
