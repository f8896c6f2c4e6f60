#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace multi_panel {

// The contents of the connect set-up grid FGridMulti, without the widget: row 0 holds the
// column headings, rows 1 and on one address each. Cells are addressed as in the grid, by row
// (headings included) and column.
class ConnectGrid {
public:
    enum Column { Address = 0, Location = 1, Connect = 2, Visible = 3, Description = 4 };
    static constexpr int kCols = 5;
    static inline const QString kMark = QStringLiteral("Y"); // a set connect or visible mark
    // Background of columns 1 to 4 of a data row (&HBBGGRR or a system colour): light green
    // while both marks are set, the window background otherwise.
    static constexpr std::uint32_t kBothMarksColour = 0xC0FFC0;
    static constexpr std::uint32_t kWindowBackground = 0x80000005;

    // As the grid is designed: the heading row and one empty row.
    ConnectGrid();

    int rows() const { return int(cells_.size()); } // headings included
    // Cuts or extends to this many rows (at least the heading row); new rows are empty.
    void setRows(int rows);
    // Appends a row from its cell texts joined by TAB characters.
    void addRow(const QString& tabSeparated);

    // The empty text outside the grid; writes outside it are ignored.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);

    // The background of columns 1 to 4 of a row as the last painting left it; a row that was
    // never painted has the window background.
    std::uint32_t rowColour(int row) const;
    void setRowColour(int row, std::uint32_t colour);

private:
    std::vector<QStringList> cells_;
    std::vector<std::uint32_t> colours_; // one per row
};

} // namespace multi_panel
