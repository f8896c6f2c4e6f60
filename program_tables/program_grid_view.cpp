/*
 * Shows a ProgramGrid in a QTableWidget and turns mouse and key input into grid signals. The model
 * owns the texts, colours and current cell; refresh copies them into table items, so a change in
 * the model appears only after a refresh. Presses and arrow keys go through moveTo, which updates
 * the model and emits the cell signals in a fixed order. The header row is not a table row here:
 * model row r is table row r - 1, and presses on row 0 arrive through eventFilter.
 */
#include "program_tables/program_grid_view.h"

#include "platform/twips_colour.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace program_tables {

namespace {

constexpr int kDesignRowHeightTwips = 240;
constexpr int kRowTextMargin = 4; // pixels above and below a row's text

// The 0 stands in for the grid's own colour and is never used, because refresh handles
// GridForeColor itself and does not call this for it.
QColor cellColour(CellColour colour) {
    return platform::colourFromValue(colourValueOf(colour, 0));
}

} // namespace

// The row height is the larger of the design height and the font height plus the margin, so a
// large font is not cut off: a font 20 pixels high needs at least 24.
ProgramGridView::ProgramGridView(ProgramGrid& model, QWidget* parent)
    : QTableWidget(parent), model_(model),
      rowHeight_(std::max(platform::twipsToPixelsRounded(kDesignRowHeightTwips),
                          fontMetrics().height() + kRowTextMargin)) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    // With auto-scroll on, Qt would scroll whenever the current cell changes, including during
    // refresh. Only the explicit scrollToItem in moveTo brings a cell into view.
    setAutoScroll(false);
    // The grid scrolls by whole rows: TopRow is always a row shown from its top.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Lowered before the default size is set, so that the style's own minimum does not stand in
    // the way of rowHeight_.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    header->setFixedHeight(rowHeight_);
    // Mouse events over the header go to its viewport and never reach the mouse handlers of this
    // class, hence the filter.
    header->viewport()->installEventFilter(this);

    const auto columns = columnsOf(model_.kind());
    setColumnCount(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c)
        setColumnWidth(c, platform::twipsToPixelsRounded(columns[c].widthTwips));

    // Changing the row count in refresh can move the scroll bars; refreshing_ keeps that from
    // being reported as a scroll.
    const auto scrolled = [this] {
        if (!refreshing_)
            emit Scroll();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    refresh();
}

bool ProgramGridView::isFixedColumn(int col) const {
    switch (model_.columnKind(col)) {
    case ColumnKind::StepNumber:
    case ColumnKind::Select:
    case ColumnKind::PresetNumber:
        return true;
    default:
        return false;
    }
}

// Items are created once and reused, so flags, alignment and the fixed columns' background are set
// only at creation, while text and colour are written on every call.
void ProgramGridView::refresh() {
    refreshing_ = true;
    setRowCount(model_.dataRows());
    for (int c = 0; c < model_.cols(); ++c) {
        QTableWidgetItem* head = horizontalHeaderItem(c);
        if (!head) {
            head = new QTableWidgetItem;
            setHorizontalHeaderItem(c, head);
        }
        head->setText(model_.text(0, c));
    }
    for (int r = 1; r < model_.rows(); ++r) {
        for (int c = 0; c < model_.cols(); ++c) {
            QTableWidgetItem* cell = item(r - 1, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setTextAlignment(Qt::AlignCenter);
                if (isFixedColumn(c))
                    cell->setBackground(palette().button());
                setItem(r - 1, c, cell);
            }
            cell->setText(model_.text(r, c));
            const CellColour colour = model_.colour(r, c);
            // An empty QVariant removes a colour left by an earlier pass, so the cell falls back
            // to the view's palette.
            if (colour == CellColour::GridForeColor)
                cell->setData(Qt::ForegroundRole, QVariant());
            else
                cell->setForeground(cellColour(colour));
        }
    }
    showCurrent();
    refreshing_ = false;
}

void ProgramGridView::showCurrent() {
    if (model_.row() >= 1)
        setCurrentCell(model_.row() - 1, model_.col(), QItemSelectionModel::NoUpdate);
}

// Row 0, positions outside the grid and the cell that is already current emit nothing. LeaveCell
// comes before the model changes, so a directly connected handler still reads the old cell there
// and the new one in EnterCell.
void ProgramGridView::moveTo(int row, int col) {
    if (row < 1 || row >= model_.rows() || col < 0 || col >= model_.cols())
        return;
    if (row == model_.row() && col == model_.col())
        return;
    emit LeaveCell();
    model_.setCurrent(row, col);
    emit EnterCell();
    // Bringing the cell into view scrolls between EnterCell and RowColChange, as the handlers of
    // Scroll expect.
    showCurrent();
    // The position is read from the model again, so a move made by an EnterCell handler is
    // followed.
    if (QTableWidgetItem* cell = item(model_.row() - 1, model_.col()))
        scrollToItem(cell);
    emit RowColChange();
}

// Returns a model row. If table row 4 is cut off at the top, table row 5 is the first whole one
// and the result is 6; an empty table gives 1.
int ProgramGridView::TopRow() const {
    int first = rowAt(0);
    if (first < 0)
        return 1;
    // Scrolled to the end, the grid shows its last row whole and the first one in part.
    if (rowViewportPosition(first) < 0 && first + 1 < rowCount())
        ++first;
    return first + 1;
}

// The result is in this widget's coordinates for both cases. Row positions are relative to the
// viewport, so data cells are shifted by the viewport's offset, while the header's geometry
// already counts from the widget.
QRect ProgramGridView::cellRect(int row, int col) const {
    const QHeaderView* header = horizontalHeader();
    if (row == 0) {
        const QRect place = header->geometry();
        return {place.x() + header->sectionViewportPosition(col), place.y(),
                header->sectionSize(col), place.height()};
    }
    const QRect inViewport(columnViewportPosition(col), rowViewportPosition(row - 1),
                           columnWidth(col), QTableWidget::rowHeight(row - 1));
    return inViewport.translated(viewport()->geometry().topLeft());
}

// The pressed place is recorded even when nothing moves: -1 marks a position beyond the rows or
// columns, and a press in a fixed column leaves the current cell alone.
void ProgramGridView::pressAt(const QPoint& viewportPos) {
    const int row = rowAt(viewportPos.y());
    const int col = columnAt(viewportPos.x());
    mouseRow_ = row < 0 ? -1 : row + 1;
    mouseCol_ = col;
    if (mouseRow_ >= 1 && mouseCol_ >= 0 && !isFixedColumn(mouseCol_))
        moveTo(mouseRow_, mouseCol_);
}

// The base handler is not called, so Qt does not change the current cell itself and moveTo stays
// in charge of it.
void ProgramGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    afterDoubleClick_ = false;
    pressAt(event->position().toPoint());
}

void ProgramGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // A double click arrives as press, release, double click, release. The signals are then Click
    // and DblClick, and the last release only clears the flag.
    if (afterDoubleClick_) {
        afterDoubleClick_ = false;
        return;
    }
    emit Click();
}

// Qt sends this event in place of the second press, so it has to mark the button as pressed and
// move the cell itself.
void ProgramGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    afterDoubleClick_ = true;
    pressAt(event->position().toPoint());
    emit DblClick();
}

void ProgramGridView::mouseMoveEvent(QMouseEvent*) {
    // No drag selection: the current cell changes only by a press.
}

void ProgramGridView::keyPressEvent(QKeyEvent* event) {
    int row = model_.row();
    int col = model_.col();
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
        // Ignoring the event passes other keys on to the parent widget.
        event->ignore();
        return;
    }
    // Only the column is tested here, since isFixedColumn needs a valid one; moveTo rejects a row
    // out of range. Unlike GridArrowKeyNavigate, these keys do not wrap, and they can reach the
    // Output column.
    if (col >= 0 && col < model_.cols() && !isFixedColumn(col))
        moveTo(row, col);
}

bool ProgramGridView::eventFilter(QObject* watched, QEvent* event) {
    // A click on the header row is a click on the grid: row 0, no change of the current cell.
    if (watched != horizontalHeader()->viewport())
        return QTableWidget::eventFilter(watched, event);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse || mouse->button() != Qt::LeftButton)
        return QTableWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        // The filter consumes the press, so the grid must take the focus explicitly.
        setFocus(Qt::MouseFocusReason);
        pressed_ = true;
        afterDoubleClick_ = dbl;
        mouseRow_ = 0;
        mouseCol_ = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
        if (dbl)
            emit DblClick();
        // Returning true keeps the header from handling the press itself.
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (pressed_) {
            pressed_ = false;
            if (!afterDoubleClick_)
                emit Click();
            afterDoubleClick_ = false;
        }
        return true;
    default:
        return QTableWidget::eventFilter(watched, event);
    }
}

} // namespace program_tables
