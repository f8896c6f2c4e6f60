#pragma once

#include "platform/printed_page.h"
#include "program_tables/program_grid.h"

#include <QString>

#include <functional>

// The printed program tables of the single-supply window: one sheet with the table's name,
// location and description, a double rule, and the grid as a ruled table of 10 mm rows. The
// grid is only read: it keeps all its rows and its current cell.
namespace table_store {

// The one font face of every print: it holds the preset marks "●" and "○" on every machine.
inline const QString kPrintFontFace = QStringLiteral("DejaVu Sans");

// Starts a print job from the page's defaults, not from what an earlier job left: the print
// face at 10 points, not bold, black text, pen width 1, the orientation given.
void startPrint(platform::PrintedPage& page, bool landscape);

// The heading of a table sheet: the name list's text, the description box's text and the
// supply's location (empty when it has none).
struct TableHeading {
    QString name;
    QString description;
    QString location;
};

// Each prints the grid of its page and ends the document; false when the document could not be
// produced. At most 21 rows are printed (the headings and 20 steps), a preset grid of more than
// 21 rows 20. Cells of the timed programs print in the colours the validity pass gave them.
bool PrintProgramTable(platform::PrintedPage& page, const program_tables::ProgramGrid& grid,
                       const TableHeading& heading);
// outputTicked(step): the step's output box is ticked; its box gets a tick.
bool PrintExternalTable(platform::PrintedPage& page, const program_tables::ProgramGrid& grid,
                        const TableHeading& heading,
                        const std::function<bool(int step)>& outputTicked);
// presetSelected(preset): the preset's button is selected; its row gets "●", the others "○".
bool PrintPresetTable(platform::PrintedPage& page, const program_tables::ProgramGrid& grid,
                      const TableHeading& heading,
                      const std::function<bool(int preset)>& presetSelected);

} // namespace table_store
