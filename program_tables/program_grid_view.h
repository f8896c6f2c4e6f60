#pragma once

#include "program_tables/program_grid.h"

#include <QTableWidget>

namespace program_tables {

// The window's view of one program grid (FGridP, FGridE, FGridM): a table widget that shows a
// ProgramGrid and raises the grid events the window's handlers are written against. The model's
// row 0 is the header row, drawn as the table's header; data row r is table row r - 1. Cells are
// never typed into: the current cell is the model's, and it changes only through moveTo(), which
// a click on a value cell and the arrow keys of a focused grid use as well.
class ProgramGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit ProgramGridView(ProgramGrid& model, QWidget* parent = nullptr);

    ProgramGrid& grid() const { return model_; }

    // Shows the model's rows, texts, colours and current cell. Raises no grid event.
    void refresh();

    // Makes (row, col) the current cell, as a click or a program's change of Row and Col does:
    // LeaveCell while the old cell is still current, EnterCell for the new one, Scroll when the
    // cell had to be brought into view, then RowColChange. A cell that is already current, or
    // lies outside the data rows, changes nothing.
    void moveTo(int row, int col);

    // MouseRow and MouseCol: the cell under the mouse at the latest press; row 0 is the header
    // row, -1 lies outside the cells.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    // TopRow: the first data row shown whole (1 when the grid is scrolled to the top or has no
    // rows).
    int TopRow() const;
    // A cell's rectangle (CellLeft, CellTop, CellWidth, CellHeight) in pixels from the grid's own
    // top left corner; row 0 is the header row.
    QRect cellRect(int row, int col) const;
    // RowHeight: every row, the header row included, is this high (pixels).
    int RowHeight() const { return rowHeight_; }

signals:
    void Click();
    void DblClick();
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void Scroll();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Notes the cell under a point of the viewport and makes a value cell there current.
    void pressAt(const QPoint& viewportPos);
    // The table's current cell follows the model's, without raising events.
    void showCurrent();
    bool isFixedColumn(int col) const;

    ProgramGrid& model_;
    int rowHeight_;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    bool refreshing_ = false;       // scrolling done by refresh() is no Scroll event
    bool pressed_ = false;          // a left press in the grid waits for its release (Click)
    bool afterDoubleClick_ = false; // the release that ends a double click raises no Click
};

} // namespace program_tables
