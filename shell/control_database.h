#pragma once

// The control database "VKT.DB": opening or creating it, its three base tables with their seed
// rows, the shared recordsets and the settings rows.

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace shell {

QString databasePath(const QString& folder); // folder + "/VKT.DB"

// Opens the file, or creates it when it does not exist. The error names the file, never the
// password.
std::unique_ptr<platform::db::Database>
openControlDatabase(const QString& folder, const QString& password, platform::db::Error* error);

// The base tables "SYS", "MultiPS" and "DescriptionT" in the order they are created.
QStringList baseTableNames();
// Fields and seed rows of a base table; empty for any other name.
std::vector<platform::db::FieldDef> baseTableFields(const QString& table);
std::vector<QVariantList> baseTableSeedRows(const QString& table);

// Creates one base table with its seed rows in one transaction, so a failure leaves the table
// missing rather than half built. Any other name creates nothing and returns false.
bool CreateTable(platform::db::Database& db, const QString& TableName, platform::db::Error* error);

// Creates each base table the database lacks (names compared ignoring letter case, as the
// database itself does), in their order. Returns the names created; the errors of tables that
// could not be created are appended to errors.
QStringList ensureBaseTables(platform::db::Database& db, QStringList* errors);

// The settings the shell reads at start-up. A missing row, a value that is not a number, or a
// port outside 1-16 gives the default, which holds for this run only (no row is added).
struct StartSettings {
    qint16 commPortNo = 1; // 1-16
    float thumbnailW = 20; // mm
    float thumbnailH = 15; // mm
};
StartSettings readStartSettings(platform::db::Recordset& sys);

// The Property of a SYS row as a number; nothing when the row is missing or not a number.
std::optional<double> settingNumber(platform::db::Recordset& sys, const QString& object);

enum class StoreResult { Stored, Missing, Failed };
enum class IfMissing { Skip, Add };
// Writes a SYS row's Property, adding the row when asked to. A failed write leaves the recordset
// as it was and gives the database's error.
StoreResult storeSetting(platform::db::Recordset& sys, const QString& object,
                         const QString& property, IfMissing ifMissing, platform::db::Error* error);

} // namespace shell
