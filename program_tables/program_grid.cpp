/*
 * Holds a program grid as rows of text and colour cells, with a fixed column layout chosen by the
 * grid's kind. Cell access goes through inside, so positions outside the grid are harmless. Every
 * change of the row count or of the current cell ends in keepCurrentInside, which relies on row 0,
 * the header, being present at all times.
 */
#include "program_tables/program_grid.h"

#include <algorithm>
#include <array>

namespace program_tables {

namespace {

// The order of the entries is the column index used throughout, and the editable range is computed
// from it by position. Moving or adding a column therefore means checking firstEditableColumn and
// lastEditableColumn too.
constexpr std::array<ColumnLayout, 5> kProgramColumns{{
    {ColumnKind::StepNumber, 1000},
    {ColumnKind::Voltage, 1400},
    {ColumnKind::Current, 1400},
    {ColumnKind::Minute, 1100},
    {ColumnKind::Second, 1100},
}};

constexpr std::array<ColumnLayout, 6> kExternalColumns{{
    {ColumnKind::StepNumber, 900},
    {ColumnKind::Voltage, 1000},
    {ColumnKind::Current, 1000},
    {ColumnKind::Minute, 1000},
    {ColumnKind::Second, 1000},
    {ColumnKind::Output, 1080},
}};

constexpr std::array<ColumnLayout, 4> kPresetColumns{{
    {ColumnKind::Select, 1100},
    {ColumnKind::PresetNumber, 1100},
    {ColumnKind::Voltage, 1700},
    {ColumnKind::Current, 1700},
}};

} // namespace

std::span<const ColumnLayout> columnsOf(GridKind kind) {
    switch (kind) {
    case GridKind::Program:
        return kProgramColumns;
    case GridKind::External:
        return kExternalColumns;
    case GridKind::Preset:
        break;
    }
    return kPresetColumns;
}

int standardDataRows(GridKind kind) {
    return kind == GridKind::Preset ? 9 : 20;
}

std::uint32_t colourValueOf(CellColour colour, std::uint32_t gridForeColor) {
    switch (colour) {
    case CellColour::Valid:
        return kValidColour;
    case CellColour::Invalid:
        return kInvalidColour;
    case CellColour::GridForeColor:
        break;
    }
    return gridForeColor;
}

// setRows creates the header row first, since keepCurrentInside needs at least one row for a valid
// clamp range. The column is set afterwards because its initial 0 is a fixed column.
ProgramGrid::ProgramGrid(GridKind kind) : kind_(kind) {
    setRows(1);
    col_ = firstEditableColumn();
}

int ProgramGrid::columnOf(ColumnKind kind) const {
    for (int c = 0; c < cols(); ++c) {
        if (columnKind(c) == kind)
            return c;
    }
    // text accepts this -1 and returns an empty string, so a lookup in a column the grid lacks
    // needs no test of its own.
    return -1;
}

bool ProgramGrid::inside(int row, int col) const {
    return row >= 0 && row < rows() && col >= 0 && col < cols();
}

QString ProgramGrid::text(int row, int col) const {
    return inside(row, col) ? cells_[row][col].text : QString();
}

void ProgramGrid::setText(int row, int col, const QString& text) {
    if (inside(row, col))
        cells_[row][col].text = text;
}

CellColour ProgramGrid::colour(int row, int col) const {
    return inside(row, col) ? cells_[row][col].colour : CellColour::GridForeColor;
}

void ProgramGrid::setColour(int row, int col, CellColour colour) {
    if (inside(row, col))
        cells_[row][col].colour = colour;
}

void ProgramGrid::cutToHeader() {
    setRows(1);
}

void ProgramGrid::addRow(const QStringList& cells) {
    std::vector<Cell> row(cols());
    for (int c = 0; c < cols() && c < cells.size(); ++c)
        row[c].text = cells[c];
    cells_.push_back(std::move(row));
    keepCurrentInside();
}

// Surviving rows keep their texts and colours; only rows added at the end start out empty.
void ProgramGrid::setRows(int rows) {
    cells_.resize(std::max(rows, 1), std::vector<Cell>(cols()));
    keepCurrentInside();
}

void ProgramGrid::setCurrent(int row, int col) {
    row_ = row;
    col_ = col;
    keepCurrentInside();
}

// With data rows present the header is excluded, so the first row added moves the current row from
// 0 to 1. Cutting a grid from 21 to 10 rows while row 20 is current makes row 9 current.
void ProgramGrid::keepCurrentInside() {
    row_ = std::clamp(row_, rows() > 1 ? 1 : 0, rows() - 1);
    col_ = std::clamp(col_, 0, cols() - 1);
}

int ProgramGrid::firstEditableColumn() const {
    return kind_ == GridKind::Preset ? 2 : 1;
}

// External has 6 columns and gives 4, its Second column, leaving out Output. Program gives 4 of 5
// columns and Preset 3 of 4.
int ProgramGrid::lastEditableColumn() const {
    return kind_ == GridKind::External ? cols() - 2 : cols() - 1;
}

} // namespace program_tables
