#pragma once

#include "multi_panel/connect_grid.h"

#include <QTableWidget>

#include <memory>

namespace multi_panel {

// FGridMulti, the connect set-up grid on screen: a table widget that shows a ConnectGrid (row 0
// as the header, column 0 the fixed address column) and raises the grid events its handlers are
// written against. Cells are never typed into; the current cell (Row, Col) moves by a click on a
// data cell, by the arrow keys of the focused grid or by setRow(), and each move raises
// EnterCell.
class ConnectGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit ConnectGridView(std::shared_ptr<ConnectGrid> model, QWidget* parent = nullptr);

    ConnectGrid& grid() const { return *model_; }

    // Shows the model's rows, texts and row colours. Raises no event; the current cell stays
    // where it was (the first data row when it lies outside the rows shown).
    void refresh();
    // Shows one cell's text again.
    void refreshCell(int row, int col);

    int Row() const { return row_; } // 1 to rows - 1; 0 with no data row
    int Col() const { return col_; } // 1 to 4
    // Row := row (the column stays), as code sets it: EnterCell when the row changes.
    void setRow(int row);

    // A cell's rectangle (CellLeft, CellTop, CellWidth, CellHeight) in pixels from the grid's
    // own top left corner; row 0 is the header row.
    QRect cellRect(int row, int col) const;

signals:
    void Click();
    void EnterCell();
    void KeyUp(int keyCode); // 13 Enter, 38 Up, 40 Down, other keys their Qt key

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void moveTo(int row, int col);
    void showCurrent();

    std::shared_ptr<ConnectGrid> model_;
    int row_ = 1;
    int col_ = 1;
    bool pressed_ = false; // a left press on a cell waits for its release (Click)
};

// The key code a grid or editor handler is given for a Qt key.
int keyCodeOf(int qtKey);

} // namespace multi_panel
