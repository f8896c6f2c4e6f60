/*
 * Holds the grid's texts and row colours in two vectors that must keep the same length, since one
 * row number indexes both. Each row has kCols cells, so checking the column against kCols is
 * enough before indexing.
 */
#include "multi_panel/connect_grid.h"

#include <algorithm>

namespace multi_panel {

namespace {

QStringList emptyRow() {
    QStringList row;
    for (int c = 0; c < ConnectGrid::kCols; ++c)
        row << QString();
    return row;
}

} // namespace

ConnectGrid::ConnectGrid() : cells_(2, emptyRow()), colours_(2, kWindowBackground) {}

void ConnectGrid::setRows(int rows) {
    cells_.resize(std::size_t(std::max(rows, 1)), emptyRow());
    // Sized from cells_ and not from rows, which may be below 1.
    colours_.resize(cells_.size(), kWindowBackground);
}

void ConnectGrid::addRow(const QString& tabSeparated) {
    QStringList row = tabSeparated.split(QLatin1Char('\t'));
    // A short text is padded and a long one cut: two joined texts give two cells and three empty
    // ones, and a sixth text is dropped.
    while (row.size() < kCols)
        row << QString();
    cells_.push_back(row.mid(0, kCols));
    colours_.push_back(kWindowBackground);
}

QString ConnectGrid::text(int row, int column) const {
    if (row < 0 || row >= rows() || column < 0 || column >= kCols)
        return {};
    return cells_[std::size_t(row)][column];
}

void ConnectGrid::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= rows() || column < 0 || column >= kCols)
        return;
    cells_[std::size_t(row)][column] = text;
}

std::uint32_t ConnectGrid::rowColour(int row) const {
    if (row < 0 || row >= rows())
        return kWindowBackground;
    return colours_[std::size_t(row)];
}

void ConnectGrid::setRowColour(int row, std::uint32_t colour) {
    if (row < 0 || row >= rows())
        return;
    colours_[std::size_t(row)] = colour;
}

} // namespace multi_panel
