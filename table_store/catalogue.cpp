/*
 * Finds, writes, deletes and lists the rows that describe saved tables in DescriptionT. Writing
 * starts with the same lookup by name that callers can use, and what it finds decides between
 * changing a row and adding one. Failures are reported through the caller's error object.
 */
#include "table_store/catalogue.h"

namespace table_store {

using platform::db::Database;
using platform::db::Error;

namespace {

const QString kCatalogueQuery =
    QStringLiteral("SELECT * FROM \"DescriptionT\" WHERE \"TableName\" = ?");
const QString kCatalogueDelete =
    QStringLiteral("DELETE FROM \"DescriptionT\" WHERE \"TableName\" = ?");

} // namespace

std::unique_ptr<platform::db::Recordset> openCatalogueRows(Database& db, const QString& fullName,
                                                           Error* error) {
    return db.openQuery(kCatalogueQuery, {fullName}, error);
}

bool writeCatalogueRow(Database& db, const CatalogueRow& row, Error* error) {
    const auto rs = openCatalogueRows(db, row.TableName, error);
    if (!rs)
        return false;
    // Should several rows share the name, those after the first stay as they are;
    // deleteCatalogueRows removes them all.
    if (rs->recordCount() > 0) {
        rs->moveFirst();
        rs->edit();
    } else {
        rs->addNew();
    }
    // Takes a refusal of the description apart from the caller's error, so that it neither stops
    // the update nor shows up as a failed save.
    Error refused;
    rs->setValue(QStringLiteral("TableName"), row.TableName);
    rs->setValue(QStringLiteral("TableType"), row.TableType);
    rs->setValue(QStringLiteral("Sampling"), row.Sampling);
    rs->setValue(QStringLiteral("Date"), row.now.date());
    rs->setValue(QStringLiteral("Time"), row.now.time());
    rs->setValue(QStringLiteral("Description"),
                 row.Description.isEmpty() ? QVariant() : QVariant(row.Description), &refused);
    return rs->update(error);
}

bool deleteCatalogueRows(Database& db, const QString& fullName, Error* error) {
    // Deleting no row counts as success; only a negative count means failure.
    return db.execute(kCatalogueDelete, {fullName}, error) >= 0;
}

QStringList catalogueNames(Database& db, Error* error) {
    // An empty list comes back both for an empty table and for one that cannot be opened.
    QStringList names;
    const auto rs = db.openTable(QStringLiteral("DescriptionT"), error);
    if (!rs)
        return names;
    for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
        const QVariant name = rs->value(QStringLiteral("TableName"));
        if (!name.isNull())
            names << name.toString();
    }
    return names;
}

} // namespace table_store
