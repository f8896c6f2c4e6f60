#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

namespace program_tables {

// The three program grids of the single-supply window, one per page of Tab1: FGridP (page 0, the
// Internal Timed Program), FGridE (page 1, the External Timed Program), FGridM (page 2, the
// Internal Preset Memory). The value of each enumerator is its page.
enum class GridKind { Program = 0, External = 1, Preset = 2 };

inline int pageOf(GridKind kind) {
    return static_cast<int>(kind);
}

enum class ColumnKind {
    StepNumber,   // step 1 to 20, fixed column
    Voltage,      // volts, "00.0"
    Current,      // amperes, "0.00"
    Minute,       // step time, minutes 0 to 99, "00"
    Second,       // step time, seconds 0 to 59, "00"
    Output,       // FGridE only: under the step's output check box, never edited as text
    Select,       // FGridM only: under the preset selector, fixed column
    PresetNumber, // preset 1 to 9, fixed column
};

struct ColumnLayout {
    ColumnKind kind;
    int widthTwips;
};

// The columns of a grid, left to right, with their widths.
std::span<const ColumnLayout> columnsOf(GridKind kind);

// Data rows a grid gets from a transfer or a reset: 20 steps or 9 presets.
int standardDataRows(GridKind kind);

// The foreground colour of one cell as the validity passes set it.
enum class CellColour {
    GridForeColor, // the grid's own foreground colour: not judged, or after the end row
    Valid,
    Invalid,
};
inline constexpr std::uint32_t kValidColour = 0x8000; // dark green, &H8000
inline constexpr std::uint32_t kInvalidColour = 192;  // dark red
// The &HBBGGRR value of a cell colour, given the grid's own foreground colour.
std::uint32_t colourValueOf(CellColour colour, std::uint32_t gridForeColor);

// The contents of one grid, without any widget: the cell texts (row 0 the headers, data rows 1
// to rows() - 1), each cell's colour and the current cell. Every number of a program lives here
// as the text the grid shows; all procedures read the numbers from these texts.
class ProgramGrid {
public:
    explicit ProgramGrid(GridKind kind); // the header row only

    GridKind kind() const { return kind_; }
    int rows() const { return static_cast<int>(cells_.size()); } // header row included
    int cols() const { return static_cast<int>(columnsOf(kind_).size()); }
    int dataRows() const { return rows() - 1; }
    ColumnKind columnKind(int col) const { return columnsOf(kind_)[col].kind; }
    // The column of a kind, -1 when the grid has none.
    int columnOf(ColumnKind kind) const;

    // Cells outside the grid read as empty text and ignore writes.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    CellColour colour(int row, int col) const;
    void setColour(int row, int col, CellColour colour);

    // Removes every data row (Rows = 1).
    void cutToHeader();
    // Adds a data row; missing cells are empty, extra ones are dropped.
    void addRow(const QStringList& cells);
    // Sets the number of rows, header included (at least 1); new rows are empty.
    void setRows(int rows);

    // The current cell (Row, Col). Kept inside the grid whenever rows change: a data row when
    // there is one, else the header row.
    int row() const { return row_; }
    int col() const { return col_; }
    void setCurrent(int row, int col);

    // The editable value columns: first and last column the arrow keys move between.
    int firstEditableColumn() const;
    int lastEditableColumn() const;

private:
    struct Cell {
        QString text;
        CellColour colour = CellColour::GridForeColor;
    };
    bool inside(int row, int col) const;
    void keepCurrentInside();

    GridKind kind_;
    std::vector<std::vector<Cell>> cells_;
    int row_ = 0;
    int col_ = 0;
};

} // namespace program_tables
