/*
 * Applies typed keys to the current Output cell of a test grid and judges that cell when it is
 * left. The handlers first check onOutputCell, so a key elsewhere changes nothing. Typing rewrites
 * the text alone; number format and colour wait for outputLeaveCell, which needs the cell being
 * left to be still current.
 */
#include "calibration_records/grid_cell_rules.h"

#include "calibration_records/output_bands.h"
#include "platform/number_text.h"

namespace calibration_records {

namespace {

bool onOutputCell(const TestGrid& grid) {
    return grid.hasCurrentDataCell() && grid.column() == int(GridColumn::Output);
}

} // namespace

// Typing 1, 2, full stop, 5 gives "1", "12", "12.", "12.5"; a letter after that gives "12.50".
QString outputTextAfterKey(const QString& text, int charCode) {
    // On an empty text left(-1) returns the whole string, so it stays empty.
    if (charCode == kBackspaceCode)
        return text.left(text.size() - 1);
    if (charCode == kFullStopCode) {
        if (text.contains(u'.'))
            return text;
        return platform::plainText(platform::leadingNumber(text)) + u'.';
    }
    const bool digit = charCode >= '0' && charCode <= '9';
    return text + (digit ? QChar(charCode) : QChar(u'0'));
}

QString outputPattern(GridKind kind) {
    return kind == GridKind::Voltage ? QStringLiteral("0.00") : QStringLiteral("0.000");
}

QString displayPattern(GridKind kind) {
    return outputPattern(kind);
}

void outputKeyPress(TestGrid& grid, int charCode) {
    if (!onOutputCell(grid))
        return;
    const int row = grid.row();
    grid.setText(row, GridColumn::Output,
                 outputTextAfterKey(grid.text(row, GridColumn::Output), charCode));
}

void outputKeyUp(TestGrid& grid, bool deleteKey) {
    if (deleteKey && onOutputCell(grid))
        grid.setText(grid.row(), GridColumn::Output, QString());
}

void outputLeaveCell(TestGrid& grid) {
    if (!onOutputCell(grid))
        return;
    const int row = grid.row();
    const QString text = grid.text(row, GridColumn::Output);
    // An emptied cell stays empty instead of turning into a formatted 0.
    if (text.isEmpty())
        return;
    const QString formatted =
        platform::formatNumber(platform::leadingNumber(text), outputPattern(grid.kind()));
    grid.setText(row, GridColumn::Output, formatted);
    // The verdict uses the formatted text, not the typed one: 5.004 in the voltage grid is stored
    // and judged as 5.00.
    const double display = platform::leadingNumber(grid.text(row, GridColumn::Display));
    grid.setColour(row, GridColumn::Output,
                   outputVerdict(grid.kind(), display, platform::leadingNumber(formatted)));
}

} // namespace calibration_records
