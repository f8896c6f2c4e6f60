/*
 * Shows a shared ConnectGrid in a table widget and turns mouse and key input into EnterCell, Click
 * and KeyUp. The headings sit in the horizontal header, so model row r is widget row r - 1. The
 * current cell is held in row_ and col_ in model terms; presses, arrow keys and setRow change it
 * through moveTo, while refresh only brings it back into range. Nothing here watches the model, so
 * a change to it shows only after refresh or refreshCell.
 */
#include "multi_panel/connect_grid_view.h"

#include "multi_panel/connect_grid_rules.h"
#include "platform/fitted_text.h"
#include "platform/key_codes.h"
#include "platform/twips_colour.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <array>

namespace multi_panel {

namespace {

// Column widths in twips.
constexpr std::array<int, ConnectGrid::kCols> kColumnTwips{800, 1000, 800, 800, 3500};
// Rows are at least this high (twips), so the editor fits inside a cell.
constexpr int kRowTwips = 300;
constexpr int kRowTextMargin = 6; // pixels above and below a row's text

} // namespace

int keyCodeOf(int qtKey) {
    return platform::designKeyCode(qtKey).value_or(qtKey);
}

ConnectGridView::ConnectGridView(std::shared_ptr<ConnectGrid> model, QWidget* parent)
    : QTableWidget(parent), model_(std::move(model)) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Tab moves the focus out of the grid and not from cell to cell, which row_ and col_ would not
    // follow.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // The font's height plus the margin wins when it exceeds the design height, so large type is
    // not cut off.
    const int rowHeight = std::max(platform::twipsToPixelsRounded(kRowTwips),
                                   fontMetrics().height() + kRowTextMargin);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setFixedHeight(rowHeight);
    setColumnCount(ConnectGrid::kCols);
    for (int c = 0; c < ConnectGrid::kCols; ++c)
        setColumnWidth(c, platform::twipsToPixelsRounded(kColumnTwips[std::size_t(c)]));
    refresh();
}

void ConnectGridView::refresh() {
    const ConnectGrid& grid = *model_;
    setRowCount(std::max(grid.rows() - 1, 0));
    for (int c = 0; c < ConnectGrid::kCols; ++c) {
        QTableWidgetItem* head = horizontalHeaderItem(c);
        if (!head) {
            head = new QTableWidgetItem;
            setHorizontalHeaderItem(c, head);
        }
        head->setText(grid.text(0, c));
    }
    // The titles whole in their columns; the roster's own texts are the operator's.
    platform::fitTableTexts(this, platform::FitCells::None);
    for (int r = 1; r < grid.rows(); ++r) {
        for (int c = 0; c < ConnectGrid::kCols; ++c) {
            QTableWidgetItem* cell = item(r - 1, c);
            // Items are made once and reused: flags, alignment and the address column's background
            // are set only here, the text and row colour on each refresh.
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsEnabled);
                // The description keeps the grid's default alignment; the others are centred.
                if (c != ConnectGrid::Description)
                    cell->setTextAlignment(Qt::AlignCenter);
                if (c == ConnectGrid::Address)
                    cell->setBackground(palette().button());
                setItem(r - 1, c, cell);
            }
            cell->setText(grid.text(r, c));
            if (c != ConnectGrid::Address)
                cell->setBackground(platform::colourFromValue(grid.rowColour(r)));
        }
    }
    // When the model has shrunk, a current row past its end becomes row 1, or 0 if only the
    // headings are left. The next test brings 0 back to 1 once there are data rows again.
    if (row_ >= grid.rows())
        row_ = grid.rows() > 1 ? 1 : 0;
    if (row_ < 1 && grid.rows() > 1)
        row_ = 1;
    showCurrent();
}

void ConnectGridView::refreshCell(int row, int col) {
    if (QTableWidgetItem* cell = item(row - 1, col))
        cell->setText(model_->text(row, col));
}

void ConnectGridView::showCurrent() {
    // NoUpdate moves the widget's current cell without selecting it. The test skips the call when
    // row_ is 0 or the widget has fewer rows than that.
    if (row_ >= 1 && row_ - 1 < rowCount())
        setCurrentCell(row_ - 1, col_, QItemSelectionModel::NoUpdate);
}

void ConnectGridView::moveTo(int row, int col) {
    // Column 0 is refused too, so Left from column 1 or Up from row 1 changes nothing and raises
    // nothing.
    if (row < 1 || row >= model_->rows() || col < 1 || col >= ConnectGrid::kCols)
        return;
    if (row == row_ && col == col_)
        return;
    row_ = row;
    col_ = col;
    showCurrent();
    if (QTableWidgetItem* cell = item(row_ - 1, col_))
        scrollToItem(cell);
    // Raised last, so a handler that reads Row() and Col() gets the new cell.
    emit EnterCell();
}

void ConnectGridView::setRow(int row) {
    moveTo(row, col_);
}

QRect ConnectGridView::cellRect(int row, int col) const {
    const QHeaderView* header = horizontalHeader();
    if (row == 0) {
        const QRect place = header->geometry();
        return {place.x() + header->sectionViewportPosition(col), place.y(),
                header->sectionSize(col), place.height()};
    }
    const QRect inViewport(columnViewportPosition(col), rowViewportPosition(row - 1),
                           columnWidth(col), rowHeight(row - 1));
    // The positions above count from the viewport's corner, which lies below the header; the shift
    // makes them count from the grid's own corner.
    return inViewport.translated(viewport()->geometry().topLeft());
}

void ConnectGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int col = columnAt(at.x());
    // The fixed address column and the space beside the rows take no click.
    pressed_ = row >= 0 && col >= 1;
    if (pressed_)
        moveTo(row + 1, col);
}

void ConnectGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // The press has already moved the current cell, so EnterCell, if raised, comes before Click,
    // and Click refers to the pressed cell even when the button is released elsewhere.
    emit Click();
}

void ConnectGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a click of its own.
    mousePressEvent(event);
}

void ConnectGridView::mouseMoveEvent(QMouseEvent*) {
    // No drag selection: the current cell changes only by a press.
}

void ConnectGridView::keyPressEvent(QKeyEvent* event) {
    int row = row_;
    int col = col_;
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    default:
        // Bypasses the table's own key handling, so keys such as Home or Page Down cannot move the
        // widget's current cell away from row_ and col_.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    moveTo(row, col);
}

void ConnectGridView::keyReleaseEvent(QKeyEvent* event) {
    // Repeats of a held key are left out, so holding Enter gives one KeyUp when it is let go.
    if (!event->isAutoRepeat())
        emit KeyUp(keyCodeOf(event->key()));
    QTableWidget::keyReleaseEvent(event);
}

} // namespace multi_panel
