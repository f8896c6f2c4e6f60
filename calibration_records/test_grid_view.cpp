/*
 * Shows a TestGrid in a table widget and keeps the two in step. The grid is the master: its
 * signals rebuild rows, refresh single cells or move the table's current cell, while a move made
 * in the table is passed to the grid. A flag marks the view's own changes to the table, so they
 * aren't taken for the user's. The table has no rows for the two header rows, so its row 0 is grid
 * row 2, and each crossing between the two shifts by kFirstDataRow. Keys and double clicks are
 * caught by an event filter and sent on as signals.
 */
#include "calibration_records/test_grid_view.h"

#include "platform/key_codes.h"
#include "platform/twips_colour.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableWidget>

namespace calibration_records {

namespace {

constexpr int kStepColumnTwips = 450;
constexpr int kValueColumnTwips = 650;

// The grid's two header rows in the place of a table header. Cells of row 0 with equal texts
// side by side merge into one, and so do the two rows of a column whose texts are equal.
class TwoRowHeader : public QHeaderView {
public:
    TwoRowHeader(const TestGrid* grid, int rowHeight, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), grid_(grid), rowHeight_(rowHeight) {}

    QSize sizeHint() const override {
        return {QHeaderView::sizeHint().width(), kHeaderRows * rowHeight_};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        for (int row = 0; row < kHeaderRows; ++row) {
            for (int column = 0; column < kGridColumns;) {
                const QString text = grid_->text(row, column);
                int last = column;
                // Extends the cell over its right-hand neighbours with the same text. In row 0,
                // "Voltage (V)" starts at column 1 and runs to column 3, so it is painted once.
                while (last + 1 < kGridColumns && grid_->text(row, last + 1) == text)
                    ++last;
                // Only a cell that is one column wide can grow downwards, as "Step" does in column
                // 0.
                const bool spansRows = row == 0 && grid_->text(1, column) == text && last == column;
                // The counterpart for row 1: the cell is skipped when the cell above has the same
                // text and stood alone in its row, because that one was painted over both rows.
                // Painting it again would cut the merged "Step" in two.
                const bool coveredFromAbove =
                    row == 1 && last == column && grid_->text(0, column) == text &&
                    (column == 0 || grid_->text(0, column - 1) != text) &&
                    (column + 1 == kGridColumns || grid_->text(0, column + 1) != text);
                if (!coveredFromAbove) {
                    const int left = sectionViewportPosition(column);
                    const int right = sectionViewportPosition(last) + sectionSize(last);
                    const QRect cell(left, row * rowHeight_, right - left,
                                     (spansRows ? 2 : 1) * rowHeight_);
                    paintCell(painter, cell, text);
                }
                column = last + 1;
            }
        }
    }

private:
    void paintCell(QPainter& painter, const QRect& cell, const QString& text) const {
        // The style draws an empty header section as the background; the text is drawn separately
        // so that it can wrap inside the cell.
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = cell;
        option.section = 0;
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(cell.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, text);
    }

    const TestGrid* grid_;
    int rowHeight_;
};

// The character a key types, as the grid's KeyPress receives it; 0 when it types none.
int typedCharacter(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
        return platform::kKeyBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return platform::kKeyEnter;
    case Qt::Key_Escape:
        return platform::kKeyEscape;
    // These keys can carry a control character as their text, so they are excluded by name;
    // otherwise the default branch would report them as typed.
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        return key.text().isEmpty() ? 0 : key.text().at(0).unicode();
    }
}

} // namespace

// The header keeps a plain pointer to the grid and reads it at each paint, so the grid must
// outlive the table. The view itself is a child of the table and goes with it.
TestGridView::TestGridView(QTableWidget* table, TestGrid* grid)
    : QObject(table), table_(table), tableObject_(table), viewport_(table->viewport()),
      grid_(grid) {
    rowHeight_ = table->fontMetrics().height() + 6;
    table->setColumnCount(kGridColumns);
    table->setHorizontalHeader(new TwoRowHeader(grid, rowHeight_, table));
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight_);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setHighlightSections(false);
    table->setColumnWidth(0, platform::twipsToPixelsRounded(kStepColumnTwips));
    for (int column = 1; column < kGridColumns; ++column)
        table->setColumnWidth(column, platform::twipsToPixelsRounded(kValueColumnTwips));
    table->setWordWrap(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current cell shows by its focus frame; a highlight would hide the verdict colours.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setTabKeyNavigation(false); // Tab moves on to the next control, not the next cell
    table->installEventFilter(this);
    // Mouse events reach the viewport and key events the table, so both need the filter.
    table->viewport()->installEventFilter(this);

    connect(grid, &TestGrid::rowsChanged, this, &TestGridView::rebuild);
    connect(grid, &TestGrid::cellChanged, this, &TestGridView::showCell);
    connect(grid, &TestGrid::currentCellChanged, this, &TestGridView::followCurrent);
    connect(table, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { tableCurrentChanged(row, column); });
    // The grid may have been filled before the signals were connected, so its present state is
    // fetched once here.
    rebuild();
}

int TestGridView::topRow() const {
    // rowAt gives -1 when no row lies at the top edge, as in an empty table; the first data row is
    // then reported.
    const int first = table_->rowAt(0);
    return first < 0 ? kFirstDataRow : first + kFirstDataRow;
}

void TestGridView::setTopRow(int row) {
    if (!grid_->isDataRow(row))
        return;
    table_->scrollTo(table_->model()->index(row - kFirstDataRow, int(GridColumn::Setting)),
                     QAbstractItemView::PositionAtTop);
}

double TestGridView::cellTopTwips() const {
    const int row = grid_->row() - kFirstDataRow;
    // The viewport starts below the header, so adding its top gives a distance from the top of the
    // table. A current row scrolled out above makes the row's part of the sum negative.
    return platform::pixelsToTwips(table_->viewport()->geometry().top() +
                                   table_->rowViewportPosition(row));
}

double TestGridView::cellHeightTwips() const {
    return platform::pixelsToTwips(table_->rowHeight(grid_->row() - kFirstDataRow));
}

void TestGridView::rebuild() {
    // Changing the row count can move the table's current cell. Without the flag, that move would
    // be written into the grid as if the user had made it.
    syncing_ = true;
    table_->setRowCount(grid_->dataRows());
    for (int row = kFirstDataRow; row < grid_->rows(); ++row)
        for (int column = 0; column < kGridColumns; ++column)
            showCell(row, column);
    table_->horizontalHeader()->viewport()->update();
    syncing_ = false;
    // Called after the flag is down, since it raises and clears the flag itself. It also picks up
    // a current row that the grid moved when it shrank.
    followCurrent();
}

void TestGridView::showCell(int row, int column) {
    // Header texts have no table items; the header reads them from the grid when it repaints.
    if (row < kFirstDataRow) {
        table_->horizontalHeader()->viewport()->update();
        return;
    }
    // Items are made on first use and then kept, so alignment and flags are set once, while text
    // and colour are refreshed each time.
    QTableWidgetItem* item = table_->item(row - kFirstDataRow, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (column == int(GridColumn::Step)) {
            // A fixed cell: never current, drawn like the header, not greyed.
            item->setFlags(Qt::NoItemFlags);
            item->setBackground(table_->palette().button());
        } else {
            item->setFlags(Qt::ItemIsEnabled);
        }
        table_->setItem(row - kFirstDataRow, column, item);
    }
    item->setText(grid_->text(row, column));
    const CellColour colour = grid_->colour(row, column);
    // A judged colour wins in any column. Without one, the value cells have their colour role
    // cleared, so a verdict from an earlier test doesn't linger.
    if (colour)
        item->setForeground(platform::colourFromValue(*colour));
    else if (column == int(GridColumn::Step))
        item->setForeground(table_->palette().buttonText());
    else
        item->setData(Qt::ForegroundRole, QVariant());
}

void TestGridView::followCurrent() {
    if (!grid_->hasCurrentDataCell())
        return;
    const int row = grid_->row() - kFirstDataRow;
    // Ends the round trip: after a click the grid has taken the table's cell, and its signal comes
    // back here to find both equal.
    if (table_->currentRow() == row && table_->currentColumn() == grid_->column())
        return;
    syncing_ = true;
    // NoUpdate moves the current cell without touching the selection.
    table_->setCurrentCell(row, grid_->column(), QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void TestGridView::tableCurrentChanged(int row, int column) {
    if (syncing_ || row < 0 || column < 0)
        return;
    grid_->setCurrentCell(row + kFirstDataRow, column);
    // A cell the model refused (none so far) puts the table back on the model's.
    followCurrent();
}

bool TestGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport_ && event->type() == QEvent::MouseButtonDblClick) {
        emit DblClick();
        // The double click is only reported; the table still handles it.
        return false;
    }
    if (watched != tableObject_)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = typedCharacter(*key);
        if (code == 0)
            return false; // navigation and other keys go to the table
        emit KeyPress(code);
        // A typed key is used up here, so the table's own keyboard search doesn't also react to
        // it.
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key can send repeated releases; only the real one is reported, while repeated
        // presses above each count as typed.
        if (!key->isAutoRepeat())
            emit KeyUp(key->key(), key->modifiers());
    }
    return false;
}

} // namespace calibration_records
