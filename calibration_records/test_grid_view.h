#pragma once

#include "calibration_records/test_grid.h"

#include <QObject>

#include <QTableWidget>

namespace calibration_records {

// Shows a TestGrid in a table widget (FGridV, FGridC) and raises the grid's events. The two
// header rows are drawn as the table's header, merged where neighbouring texts are equal
// ("Voltage (V)" over columns 1 to 3, "Step" over both rows); data row r is table row r - 2.
// Column 0 is fixed: it never becomes current. Column widths are 450 twips for column 0 and 650
// for the others; texts are centred and wrap. The table does no editing: keys go to the
// window's handlers, and the current cell is the model's, which a click or an arrow key changes
// through TestGrid::setCurrentCell, so LeaveCell runs while the old cell is still current.
class TestGridView : public QObject {
    Q_OBJECT
public:
    // Sets `table` up and becomes its child; `grid` must outlive the table's use of it.
    TestGridView(QTableWidget* table, TestGrid* grid);

    QTableWidget* table() const { return table_; }
    TestGrid* grid() const { return grid_; }

    // Height of every row, the header rows alike, in pixels.
    int rowHeight() const { return rowHeight_; }

    // The grid's TopRow: the grid row shown first below the header rows (kFirstDataRow when
    // nothing is scrolled or there are no data rows). setTopRow scrolls that row to the top, as
    // far as the rows below it allow.
    int topRow() const;
    void setTopRow(int row);
    // CellTop and CellHeight of the model's current cell, in twips: its top within the control
    // (the header rows included) and its height.
    double cellTopTwips() const;
    double cellHeightTwips() const;

signals:
    // A double click anywhere on the cells.
    void DblClick();
    // A typed character (Backspace 8, Enter 13, Escape 27, otherwise the character's code).
    // Navigation keys move the current cell instead; Delete types nothing.
    void KeyPress(int charCode);
    // A key released (not an auto-repeat).
    void KeyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void showCell(int row, int column);
    void followCurrent();
    void tableCurrentChanged(int row, int column);

    // The view is the table's child and goes with it, so the table is always there; the event
    // filter compares with the table and its viewport only as objects, as events may still
    // arrive while the table is being destroyed.
    QTableWidget* table_;
    QObject* tableObject_;
    QObject* viewport_;
    TestGrid* grid_;
    int rowHeight_ = 0;
    bool syncing_ = false; // the table follows the model; its own signals are not the operator's
};

} // namespace calibration_records
