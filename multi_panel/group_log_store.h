#pragma once

#include "multi_panel/loaded_group.h"
#include "multi_panel/supply_slot.h"
#include "platform/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

// Group logs in the control database: a table "Group_" + name holding, for each chosen supply,
// a header row and one row per sample, with its catalogue row in DescriptionT. Names reach the
// database only as quoted identifiers and bound values, kept exactly as typed.
namespace multi_panel {

inline const QString kGroupPrefix = QStringLiteral("Group_");
// The catalogue's TableName holds 50 characters, six of them the prefix.
inline constexpr int kMostGroupNameLength = 44;

// The full table name of a log name: "Group_" and the name as typed, blanks included.
QString groupTableName(const QString& name);
// Whether a name fits the catalogue with its prefix.
bool groupNameFits(const QString& name);

// The fields of a group-log table: ID (Long), Time (Text 10), Voltage (Text 20), Current
// (Text 80).
std::vector<platform::db::FieldDef> groupLogFields();

// A sample as stored: plain decimal text with "." and at most 7 significant digits ("12.34",
// "-1").
QString storedSampleText(float sample);

// The rows of a group log in field order: for each chosen address in ascending order its header
// ("Addr:05", "Loca:" + location, "Desc:" + description), then one row per sample from age 0
// up to the first whose voltage is -2 (age j x interval, volts, amperes). ID counts the rows
// from 0.
std::vector<QVariantList> groupLogRows(const std::array<SupplySlot, kSlots>& supply,
                                       const std::array<bool, kSlots>& chosen, qint32 interval);

// The names of the stored group logs: every catalogue TableName that begins with "Group_" in
// exactly this case, without it, in the catalogue's order.
QStringList groupLogNames(platform::db::Database& db);

struct GroupSaveRequest {
    QString fullName;             // "Group_" and the name
    qint32 sampling = 0;          // s, the catalogue's Sampling
    QDateTime now;                // its Date and Time
    bool replaceExisting = false; // the overwrite question was answered Yes
    std::vector<QVariantList> rows;
};
// In one transaction: with replaceExisting, drops the log of that name (in any letter case) and
// deletes its catalogue rows; creates the table; writes the rows; writes the catalogue row
// (TableType "3", Description "GroupLog"). Any failure rolls everything back and gives the
// database's message: an existing log stays as it was and no new table is left.
std::optional<QString> saveGroupLog(platform::db::Database& db, const GroupSaveRequest& request);

// The Time, Voltage and Current of every row of a group-log table in stored order; nothing and
// the error when the table cannot be read.
std::optional<std::vector<QVariantList>>
readGroupLogRows(platform::db::Database& db, const QString& fullName, platform::db::Error* error);

// The supplies of a group log from its rows (Time, Voltage, Current): a row whose Time begins
// with "A" starts a supply at the address its Time gives from its sixth character on, with the
// location and description behind "Loca:" and "Desc:"; other rows are samples of the current
// supply, read by their leading numbers. Rows that cannot be placed are left out: a header of an
// address outside 0-31 (and its samples), samples before any header, and samples beyond 1801.
LoadedGroup groupFromRows(const std::vector<QVariantList>& rows);

} // namespace multi_panel
