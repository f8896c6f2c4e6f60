#pragma once

#include "platform/database.h"
#include "platform/database_transaction.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// The catalogue of saved tables, DescriptionT, as every saving panel writes it, and the message
// of a save or a deletion whose all-or-nothing transaction (platform::db::Transaction) cannot
// begin or end. Names reach the database only as bound values.
namespace table_store {

// The fields a save writes into its catalogue row.
struct CatalogueRow {
    QString TableName;         // the full name, prefix included
    QString TableType;         // "0" to "3"
    std::int32_t Sampling = 0; // s
    QDateTime now;             // Date and Time
    QString Description;       // empty is stored as Null
};

// The catalogue rows of that TableName, writable; nothing when the query fails.
std::unique_ptr<platform::db::Recordset>
openCatalogueRows(platform::db::Database& db, const QString& fullName, platform::db::Error* error);
// Changes the catalogue row of that TableName (its first, keeping Address and Location), or adds
// one. A description the field cannot hold keeps what the field held (Null in a new row).
bool writeCatalogueRow(platform::db::Database& db, const CatalogueRow& row,
                       platform::db::Error* error);
// Deletes every catalogue row of that TableName.
bool deleteCatalogueRows(platform::db::Database& db, const QString& fullName,
                         platform::db::Error* error);
// The TableName of every catalogue row, in the table's order.
QStringList catalogueNames(platform::db::Database& db, platform::db::Error* error);

} // namespace table_store
