#pragma once

#include "table_store/stored_tables.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace platform::db {
class Recordset;
}

namespace single_panel {

// The name lists CmbTableName(0 to 3) of the single-supply window, one per page that holds a
// table, filled from the catalogue of stored tables (DescriptionT).

// Item 0 of every list ("(Untitle)": no stored table is chosen), and whether a list text names a
// stored table (neither "(Untitle)" nor empty).
using table_store::kUntitled;
using table_store::namesStoredTable;

// The list a catalogue row is shown in: TableType "0" to "2" the page of that number, "3" the
// data-log page unless the row is a group log (Description exactly "GroupLog"). Rows of any other
// type and rows without a TableName are not listed.
std::optional<int> listPageOf(const QVariant& tableName, const QVariant& tableType,
                              const QVariant& description);

// The names the four lists show after "(Untitle)", in catalogue order: each listed row's
// TableName without its two-character prefix ("P_", "E_", "M_", "L_").
std::array<QStringList, 4> tableNameLists(platform::db::Recordset& catalogue);

} // namespace single_panel
