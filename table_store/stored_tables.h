#pragma once

#include "platform/database.h"
#include "program_tables/data_log.h"
#include "program_tables/pages.h"
#include "program_tables/program_grid.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

// The tables the single-supply window saves in its database, one kind per page of Tab1: their
// names, fields and rows, and how rows are made from and put back into the grids and logs.
namespace table_store {

// The pages of Tab1 that hold a table, by their tab index; Setting holds none.
inline constexpr int kProgramPage = int(program_tables::Page::InternalTimedProgram);  // "P_"
inline constexpr int kExternalPage = int(program_tables::Page::ExternalTimedProgram); // "E_"
inline constexpr int kPresetPage = int(program_tables::Page::InternalPresetMemory);   // "M_"
inline constexpr int kLogPage = int(program_tables::Page::DataLog);                   // "L_"
inline constexpr int kTablePages = int(program_tables::Page::Setting);

// The catalogue's TableName holds 50 characters, two of them the prefix.
inline constexpr int kMaxNameLength = 48;
// Every text field of a program table holds 4 characters ("00.0", "0.00", "05").
inline constexpr int kCellFieldSize = 4;
// A data log is always stored with every sample.
inline constexpr int kLogRows = program_tables::kLogSamples;
// A preset table is reopened only when it holds exactly the supply's nine presets.
inline constexpr int kPresetRows = 9;
// The External Timed Program has output boxes for steps 1 to 20 only.
inline constexpr int kExternalSteps = 20;

// Item 0 of every name list: no saved table is chosen.
inline const QString kUntitled = QStringLiteral("(Untitle)");
// A list text that names a saved table: neither "(Untitle)" nor empty.
inline bool namesStoredTable(const QString& listText) {
    return !listText.isEmpty() && listText != kUntitled;
}

// "P_", "E_", "M_" or "L_".
QString tablePrefix(int page);
// The name of a page's saved table: its prefix followed by the name as typed, blanks included.
QString fullTableName(int page, const QString& listText);
// The catalogue's TableType of a page: "0" to "3".
QString tableTypeOf(int page);

// The fields of a page's saved table, in their order.
std::vector<platform::db::FieldDef> storedTableFields(int page);

// One stored row: its values in field order.
using StoredRow = QVariantList;

// The rows of a program grid, one per data row: the texts of the value columns, and on the
// External Timed Program page whether the step's output box is ticked (outputTicked(step)).
std::vector<StoredRow> gridTableRows(const program_tables::ProgramGrid& grid,
                                     const std::function<bool(int step)>& outputTicked = {});
// The 1801 rows of a data log: the age i x interval and both values of every sample, the end
// mark and what stands behind it included.
std::vector<StoredRow> logTableRows(const program_tables::LogValues& log, std::int32_t interval);

// The rows of a saved table in stored order, the page's fields in their order (a field the
// table lacks reads as Null); nothing when the table cannot be opened.
std::optional<std::vector<StoredRow>> readTableRows(platform::db::Database& db, int page,
                                                    const QString& fullName);

// Putting rows back, as reopening a saved table does. A Null text loads as an empty cell.
// Page 0: the grid is cut to its header row and gets one step per row.
void loadProgramRows(program_tables::ProgramGrid& grid, const std::vector<StoredRow>& rows);
// Page 1: a grid with only its header row first gets 20 empty steps; row k then fills step k
// (at most 20 and at most the grid's steps), and setOutput(k, ticked) sets its output box (a
// Null Output counts as not ticked). Steps after the last row keep what they held.
void loadExternalRows(program_tables::ProgramGrid& grid, const std::vector<StoredRow>& rows,
                      const std::function<void(int step, bool ticked)>& setOutput);
// Page 2: only a table of exactly nine rows is loaded (the grid is cut to its header row and
// gets one preset per row); false leaves the grid as it was.
bool loadPresetRows(program_tables::ProgramGrid& grid, const std::vector<StoredRow>& rows);
// Page 3: only a table of exactly 1801 rows is loaded, every sample replaced; false leaves the
// log as it was. A Null value loads as a sample without a reading.
bool loadLogRows(program_tables::LogValues& log, const std::vector<StoredRow>& rows);

} // namespace table_store
