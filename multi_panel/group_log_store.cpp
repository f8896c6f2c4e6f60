/*
 * Keeps group logs as database tables, each with a row in the table store's catalogue. Saving
 * flattens the chosen slots into rows, a header row per supply followed by its samples, and writes
 * table and catalogue row within one transaction. Loading runs the other way: readGroupLogRows
 * fetches three columns and groupFromRows rebuilds the supplies from them. The order of the rows
 * carries the structure, since a sample row does not name its supply.
 */
#include "multi_panel/group_log_store.h"

#include "platform/database.h"

#include "platform/number_text.h"
#include "table_store/catalogue.h"

namespace multi_panel {

using platform::db::Database;
using platform::db::Error;
using platform::db::FieldType;

namespace {

const QString kGroupLogType = QStringLiteral("3");
const QString kGroupLogDescription = QStringLiteral("GroupLog");
constexpr int kSampleDigits = 7;

// A header field's text from its sixth character on, when it has more than five.
QString afterLabel(const QString& field) {
    // Drops the five characters of "Loca:" or "Desc:": "Loca:Lab" gives "Lab", and "Loca:" alone
    // gives an empty text.
    return field.size() > 5 ? field.mid(5) : QString();
}

} // namespace

QString groupTableName(const QString& name) {
    return kGroupPrefix + name;
}

bool groupNameFits(const QString& name) {
    return name.size() <= kMostGroupNameLength;
}

// Header and sample rows share these columns. Time holds "Addr:05" or an age, Voltage the location
// or the volts, Current the description or the amperes. The prefixes count towards the sizes, so
// 15 characters remain for a location and 75 for a description.
std::vector<platform::db::FieldDef> groupLogFields() {
    return {{QStringLiteral("ID"), FieldType::Long, 0},
            {QStringLiteral("Time"), FieldType::Text, 10},
            {QStringLiteral("Voltage"), FieldType::Text, 20},
            {QStringLiteral("Current"), FieldType::Text, 80}};
}

QString storedSampleText(float sample) {
    return platform::significantText(double(sample), kSampleDigits);
}

std::vector<QVariantList> groupLogRows(const std::array<SupplySlot, kSlots>& supply,
                                       const std::array<bool, kSlots>& chosen, qint32 interval) {
    std::vector<QVariantList> rows;
    // Numbered through all blocks without a restart: two supplies with three samples each take the
    // IDs 0 to 3 and 4 to 7.
    qint32 id = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (!chosen[std::size_t(i)])
            continue;
        const SupplySlot& slot = supply[std::size_t(i)];
        rows.push_back({id++, QStringLiteral("Addr:") + QString::asprintf("%02d", i),
                        QStringLiteral("Loca:") + slot.Location,
                        QStringLiteral("Desc:") + slot.Description});
        for (int j = 0; j < kHistoryLength; ++j) {
            const float volts = slot.Samples[0][std::size_t(j)];
            if (volts == kEndOfHistory)
                break;
            // The age is multiplied in 64 bits so that a long interval cannot overflow it.
            rows.push_back({id++, QString::number(qint64(j) * interval), storedSampleText(volts),
                            storedSampleText(slot.Samples[1][std::size_t(j)])});
        }
    }
    return rows;
}

QStringList groupLogNames(Database& db) {
    QStringList names;
    Error error;
    for (const QString& table : table_store::catalogueNames(db, &error)) {
        // The prefix is matched with its case and then removed, so the names listed are those
        // groupTableName turns back into table names.
        if (table.startsWith(kGroupPrefix, Qt::CaseSensitive))
            names << table.mid(kGroupPrefix.size());
    }
    return names;
}

// Returns nullopt on success and a message otherwise. Each return before the commit leaves the
// transaction uncommitted, so a failed replacement does not commit the removal of the old table.
std::optional<QString> saveGroupLog(Database& db, const GroupSaveRequest& request) {
    Error error;
    const QString cannot = QStringLiteral("The table \"%1\" cannot be saved").arg(request.fullName);
    platform::db::Transaction transaction(db, &error);
    if (!transaction.began())
        return error.after(cannot);
    // Catalogue rows are deleted even when the table itself does not exist, so that a leftover
    // entry does not stand beside the new one.
    if (request.replaceExisting) {
        if (db.hasTable(request.fullName) && !db.dropTable(request.fullName, &error))
            return error.message;
        if (!table_store::deleteCatalogueRows(db, request.fullName, &error))
            return error.message;
    }
    // The table and its rows in one step: one prepared insert for all rows, undone as a whole
    // when a row does not fit.
    if (!db.createTable(request.fullName, groupLogFields(), request.rows, &error))
        return error.message;
    if (!table_store::writeCatalogueRow(
            db,
            {request.fullName, kGroupLogType, request.sampling, request.now, kGroupLogDescription},
            &error))
        return error.message;
    if (!transaction.commit(&error))
        return error.after(cannot);
    return std::nullopt;
}

std::optional<std::vector<QVariantList>> readGroupLogRows(Database& db, const QString& fullName,
                                                          Error* error) {
    const auto table = db.openTable(fullName, error);
    if (!table)
        return std::nullopt;
    std::vector<QVariantList> rows;
    rows.reserve(std::size_t(table->recordCount()));
    // The values go into positions 0, 1 and 2 in the order groupFromRows reads them; the ID is not
    // fetched.
    for (table->moveFirst(); table->recordCount() > 0 && !table->eof(); table->moveNext())
        rows.push_back({table->value(QStringLiteral("Time")),
                        table->value(QStringLiteral("Voltage")),
                        table->value(QStringLiteral("Current"))});
    return rows;
}

// Takes what it can use and never fails, unlike the reader for files. The ages in the sample rows
// are not evaluated.
LoadedGroup groupFromRows(const std::vector<QVariantList>& rows) {
    LoadedGroup group;
    LoadedSupply* current = nullptr;
    for (const QVariantList& row : rows) {
        const QString time = platform::db::textOf(row.value(0));
        if (time.startsWith(u'A')) {
            // The number starts after the five characters of "Addr:", so "Addr:05" gives 5.
            const double address =
                platform::roundHalfEven(platform::leadingNumber(QStringView(time).mid(5)));
            if (!(address >= 0 && address < kSlots)) {
                // Without this reset the samples after an invalid header would be added to the
                // supply before it.
                current = nullptr;
                continue;
            }
            group.supplies.push_back({int(address),
                                      {},
                                      afterLabel(platform::db::textOf(row.value(1))),
                                      afterLabel(platform::db::textOf(row.value(2)))});
            // Set again after each push_back, because a growing vector may move its elements.
            current = &group.supplies.back();
            continue;
        }
        // Samples before the first valid header, and those beyond a full history, are dropped.
        if (!current || current->samples.size() >= std::size_t(kHistoryLength))
            continue;
        current->samples.push_back(
            {sampleOf(platform::leadingNumber(platform::db::textOf(row.value(1)))),
             sampleOf(platform::leadingNumber(platform::db::textOf(row.value(2))))});
    }
    return group;
}

} // namespace multi_panel
