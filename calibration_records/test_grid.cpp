/*
 * Holds the texts, colours and current cell of a test grid and signals each change of them to its
 * listeners. Reads and writes go through one bounds check, and a write that changes nothing sends
 * no signal, so listeners can write back without starting an endless round.
 */
#include "calibration_records/test_grid.h"

#include <algorithm>

namespace calibration_records {

TestGrid::TestGrid(GridKind kind, QObject* parent) : QObject(parent), kind_(kind) {
    cells_.assign(kHeaderRows, Row(kGridColumns));
    // The titles are repeated on purpose: the header view merges neighbouring cells with equal
    // texts, so "Step" spans both rows and the title spans three columns.
    const QString titles[kHeaderRows][kGridColumns] = {
        {QStringLiteral("Step"), title(), title(), title()},
        {QStringLiteral("Step"), QStringLiteral("Setting"), QStringLiteral("Display"),
         QStringLiteral("Output")},
    };
    for (int r = 0; r < kHeaderRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
            cells_[r][c].text = titles[r][c];
}

QString TestGrid::title() const {
    return kind_ == GridKind::Voltage ? QStringLiteral("Voltage (V)")
                                      : QStringLiteral("Current (A)");
}

void TestGrid::setRows(int rows) {
    rows = std::max(rows, kHeaderRows);
    if (rows == this->rows())
        return;
    cells_.resize(std::size_t(rows), Row(kGridColumns));
    // With 12 rows left, current row 41 becomes 11. No currentCellChanged is sent for this move,
    // so listeners must read the current cell again on rowsChanged. Without data rows, row_ stays
    // at 2, outside the grid, and hasCurrentDataCell() is false.
    if (row_ >= rows)
        row_ = std::max(kFirstDataRow, rows - 1);
    emit rowsChanged();
}

bool TestGrid::inside(int row, int column) const {
    return row >= 0 && row < rows() && column >= 0 && column < kGridColumns;
}

QString TestGrid::text(int row, int column) const {
    return inside(row, column) ? cells_[row][column].text : QString();
}

void TestGrid::setText(int row, int column, const QString& text) {
    if (!inside(row, column) || cells_[row][column].text == text)
        return;
    cells_[row][column].text = text;
    emit cellChanged(row, column);
}

CellColour TestGrid::colour(int row, int column) const {
    return inside(row, column) ? cells_[row][column].colour : CellColour{};
}

void TestGrid::setColour(int row, int column, CellColour colour) {
    if (!inside(row, column) || cells_[row][column].colour == colour)
        return;
    cells_[row][column].colour = colour;
    emit cellChanged(row, column);
}

void TestGrid::setCurrentCell(int row, int column) {
    if (!inside(row, column) || (row == row_ && column == column_))
        return;
    // A listener can still read or write the cell being left through row() and column().
    emit leavingCell();
    row_ = row;
    column_ = column;
    emit currentCellChanged();
}

} // namespace calibration_records
