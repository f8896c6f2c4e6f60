/*
 * Stores a page's table in the database together with its catalogue row, deletes both again, and
 * reads a catalogue row back for a reopened log. Saving and deleting each run inside one
 * transaction object and commit as their last step; an early return leaves the transaction
 * uncommitted, which undoes the work done so far. Callers choose between the two existence tests
 * and ask their questions before saving, since the save itself asks nothing and acts on the flag
 * in the request.
 */
#include "table_store/table_saving.h"

#include "table_store/catalogue.h"

namespace table_store {

using platform::db::Database;
using platform::db::Error;

namespace {

SaveOutcome failed(const QString& message) {
    return {SaveStatus::Failed, message, {}};
}

} // namespace

// The length counts UTF-16 units of the typed name without its prefix: 48 pass, 49 do not. An
// empty name passes here.
bool nameFits(const QString& listText) {
    return listText.size() <= kMaxNameLength;
}

bool tableExists(Database& db, const QString& fullName) {
    return db.hasTable(fullName);
}

// Searching the list of names keeps letter case significant: with "Test" stored, "TEST" is found
// by tableExists but not here.
bool tableExistsExactly(Database& db, const QString& fullName) {
    return db.tableNames().contains(fullName, Qt::CaseSensitive);
}

SaveOutcome saveTable(Database& db, const SaveRequest& request) {
    const QString fullName = fullTableName(request.page, request.listText);
    // This refusal comes before the transaction and carries no error text, whereas a create
    // refused by the database returns the same status with its message.
    if (!nameFits(request.listText))
        return {SaveStatus::NameRefused, {}, {}};
    Error error;
    const QString cannot = QStringLiteral("The table \"%1\" cannot be saved").arg(fullName);
    platform::db::Transaction transaction(db, &error);
    if (!transaction.began())
        return failed(error.after(cannot));
    // The table is tested first because it may be gone while its catalogue rows remain; those are
    // deleted either way, so the row written at the end is a new one.
    if (request.replaceExisting) {
        if (db.hasTable(fullName) && !db.dropTable(fullName, &error))
            return failed(error.message);
        if (!deleteCatalogueRows(db, fullName, &error))
            return failed(error.message);
    }
    // Only a refused create is a name the database does not take; the rows below go into the
    // table this save has just created and nowhere else.
    if (!db.createTable(fullName, storedTableFields(request.page), {}, &error))
        return {SaveStatus::NameRefused, error.message, {}};
    // Declared after the transaction, so on an early return this is destroyed before the
    // transaction is.
    const auto table = db.openTable(fullName, &error);
    if (!table)
        return failed(error.message);
    const auto fields = storedTableFields(request.page);
    std::vector<LostValue> lost;
    int position = 0;
    for (const StoredRow& row : request.rows) {
        ++position;
        table->addNew();
        // Values pair with fields by position. A row shorter than the field list leaves the
        // remaining fields unset, and surplus values are ignored.
        for (std::size_t f = 0; f < fields.size() && qsizetype(f) < row.size(); ++f) {
            // A separate Error keeps a refused value from counting as a failure of the save: the
            // value goes into the lost list and the row is still stored. A failing update, by
            // contrast, abandons the whole save.
            Error refused;
            const QVariant& value = row[qsizetype(f)];
            if (!table->setValue(fields[f].name, value, &refused))
                lost.push_back({position, fields[f].name, value.toString()});
        }
        if (!table->update(&error))
            return failed(error.message);
    }
    if (!writeCatalogueRow(db,
                           {fullName, tableTypeOf(request.page), request.sampling, request.now,
                            request.description},
                           &error))
        return failed(error.message);
    if (!transaction.commit(&error))
        return failed(error.after(cannot));
    return {SaveStatus::Saved, {}, std::move(lost)};
}

QString lostValuesMessage(int page, const std::vector<LostValue>& lost) {
    if (lost.empty())
        return {};
    const QString row = page == kPresetPage ? QStringLiteral("Preset") : QStringLiteral("Step");
    QStringList lines;
    for (const LostValue& value : lost) {
        // The last arg call fills in field and text in one pass, so a "%1" typed into a cell is
        // not taken for a placeholder. A lost "12345" in the third row of a step table gives a
        // line starting "Step 3" and ending in "12345" in quotes.
        lines << QStringLiteral("%1 %2, %3: \"%4\"")
                     .arg(row)
                     .arg(value.row)
                     .arg(value.field, value.text);
    }
    return QStringLiteral("These values are too long for their fields and were not saved:\n") +
           lines.join(u'\n');
}

DeleteOutcome deleteTable(Database& db, const QString& fullName) {
    Error error;
    const QString cannot = QStringLiteral("The table \"%1\" cannot be deleted").arg(fullName);
    platform::db::Transaction transaction(db, &error);
    if (!transaction.began())
        return {DeleteStatus::Failed, error.after(cannot)};
    // When the drop fails, the catalogue rows are not touched at all.
    if (!db.dropTable(fullName, &error) || !deleteCatalogueRows(db, fullName, &error))
        return {DeleteStatus::Failed, error.message};
    if (!transaction.commit(&error))
        return {DeleteStatus::Failed, error.after(cannot)};
    return {DeleteStatus::Deleted, {}};
}

std::optional<CatalogueEntry> catalogueEntry(Database& db, const QString& fullName) {
    Error error;
    const auto rs = openCatalogueRows(db, fullName, &error);
    // A failed read and a missing row give the same empty result; the error text is not passed on.
    if (!rs || rs->recordCount() == 0)
        return std::nullopt;
    rs->moveFirst();
    return CatalogueEntry{rs->value(QStringLiteral("TableName")).toString(),
                          rs->value(QStringLiteral("Sampling")), rs->value(QStringLiteral("Date")),
                          rs->value(QStringLiteral("Time")),
                          rs->value(QStringLiteral("Description"))};
}

// The struct is passed by value but holds references, so these assignments change the caller's
// variables. The name is expected to start with the log prefix, as its length is cut off without
// comparing.
void takeCatalogueEntry(const CatalogueEntry& entry, LoadedLogFields f) {
    f.LoadedLogName = entry.TableName.mid(tablePrefix(kLogPage).size());
    if (!entry.Date.isNull())
        f.LoadedLogDate = QDateTime(entry.Date.toDate(), QTime(0, 0));
    // The day used here is day zero of OLE Automation dates, so the value stands for a time of day
    // alone.
    if (!entry.Time.isNull())
        f.LoadedLogTime = QDateTime(QDate(1899, 12, 30), entry.Time.toTime());
    if (!entry.Sampling.isNull())
        f.LoadedLogInterval = entry.Sampling.toInt();
    f.LoadedLogDescription = platform::db::textOf(entry.Description);
}

} // namespace table_store
