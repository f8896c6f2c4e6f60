/*
 * Shows the connected supplies in a table, lets the operator mark them, and reports the marks by
 * signal. The constructor creates the widgets and then calls Form_Load, which builds the
 * OutputGrid model; from then on the model holds the truth and showGrid copies it into the table.
 * A click passes through clickCell and FGrid_Click to the model, after which the table and the OK
 * button are refreshed. OK asks confirmOutput for the choice, emits it, and closes the dialog,
 * which emits `unloaded` and leads to its deletion.
 */
#include "multi_panel/out_put_frm.h"

#include "platform/fitted_text.h"
#include "platform/twips_colour.h"
#include "shell/m_str.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using multi_panel::OutputGrid;

// Widths in twips, in the order of OutputGrid::Column: address, location, connect, mark,
// description. A new column needs an entry here.
constexpr std::array<int, OutputGrid::kCols> kColumnTwips{800, 800, 800, 600, 4000};
constexpr int kIconSize = 32; // pixels

// The dialog's icons, drawn here: a database drum for saving a log, a sheet for a file.
QIcon drumIcon() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 60, 120), 2));
    painter.setBrush(QColor(120, 160, 230));
    // The order of drawing matters: the filled lower ellipse hides the bottom edge of the body,
    // and the upper one, drawn last, covers its top edge.
    painter.drawRect(6, 8, 20, 18);
    painter.drawEllipse(6, 22, 20, 8);
    painter.drawEllipse(6, 3, 20, 8);
    return QIcon(pixmap);
}

QIcon sheetIcon() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(30, 100, 40), 2));
    painter.setBrush(Qt::white);
    painter.drawRect(5, 3, 22, 26);
    painter.setPen(QPen(QColor(30, 100, 40), 1));
    // Draws the rows at y = 10, 16 and 22; the next step, 28, ends the loop short of the sheet's
    // lower edge at 29.
    for (int y = 10; y < 28; y += 6)
        painter.drawLine(5, y, 27, y);
    painter.drawLine(14, 3, 14, 29);
    return QIcon(pixmap);
}

} // namespace

OutPutFrm::OutPutFrm(QWidget* frame, int mode,
                     const std::array<multi_panel::OutputPSRec, 32>& handOver)
    : QDialog(frame, Qt::Tool), mode_(mode) {
    setObjectName(QStringLiteral("OutPutFrm"));
    // Closing destroys the dialog, so whoever holds a pointer to it must drop it when `unloaded`
    // arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Print Data Log"));
    // The positions are the values of OutputCaptions::icon: 0 the drum, 1 the sheet.
    Image1 = {drumIcon(), sheetIcon()};

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Label1 = new QLabel(QStringLiteral("Table Name :"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    TextTableName = new QLineEdit(Picture1);
    TextTableName->setObjectName(QStringLiteral("TextTableName"));
    auto* nameRow = new QHBoxLayout(Picture1);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->addWidget(Label1);
    nameRow->addWidget(TextTableName, 1);

    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("FGrid"));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionMode(QAbstractItemView::NoSelection);
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FGrid->setColumnCount(OutputGrid::kCols);
    // Adds up the frame on both sides and the column widths as rounded to pixels, so the minimum
    // width set below shows all columns without scrolling sideways.
    int gridWidth = 2 * FGrid->frameWidth();
    for (int c = 0; c < OutputGrid::kCols; ++c) {
        const int width = platform::twipsToPixelsRounded(kColumnTwips[std::size_t(c)]);
        FGrid->setColumnWidth(c, width);
        gridWidth += width;
    }
    FGrid->setMinimumWidth(gridWidth + 20);
    // The table keeps its headings apart and counts data from 0, while the model has them in row
    // 0. A click on table row 2 is therefore model row 3.
    connect(FGrid, &QTableWidget::cellClicked, this,
            [this](int row, int col) { clickCell(row + 1, col); });

    CmdOK = new QPushButton(QStringLiteral("Print"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    // Buttons in a QDialog react to Enter by default. Switched off, Enter in the name field does
    // not confirm the dialog by accident.
    CmdOK->setAutoDefault(false);
    connect(CmdOK, &QPushButton::clicked, this, &OutPutFrm::CmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addWidget(FGrid, 1);
    layout->addWidget(CmdOK, 0, Qt::AlignRight);
    // Must come last: it writes to the labels, button and table created above.
    Form_Load(handOver);
}

void OutPutFrm::Form_Load(const std::array<multi_panel::OutputPSRec, 32>& handOver) {
    // A new model has no marks, so there is nothing to confirm until the first click.
    CmdOK->setEnabled(false);
    const multi_panel::OutputCaptions captions = multi_panel::outputCaptions(mode_, MStr);
    CmdOK->setText(captions.okCaption);
    // Without an icon of its own, as in print mode, the dialog keeps the title given in the
    // constructor and the icon it has.
    if (captions.icon >= 0) {
        setWindowTitle(captions.windowTitle);
        setWindowIcon(Image1[std::size_t(captions.icon)]);
    }
    Picture1->setVisible(captions.namePanel);
    model_ = std::make_unique<OutputGrid>(mode_, handOver, MStr);
    Label1->setText(captions.nameLabel);
    showGrid();
}

// Brings the whole table in line with the model. It runs at load and after each click, so it
// reuses existing cells and creates them just the first time.
void OutPutFrm::showGrid() {
    const OutputGrid& grid = *model_;
    // The model has its heading row even when no supply is connected, so the count is then 0 and
    // not negative.
    FGrid->setRowCount(grid.rows() - 1);
    for (int c = 0; c < OutputGrid::kCols; ++c) {
        // The table takes ownership of the new heading and deletes the one it replaces, so
        // repeated calls do not leak.
        auto* head = new QTableWidgetItem(grid.text(0, c));
        FGrid->setHorizontalHeaderItem(c, head);
    }
    // The titles whole in their columns; the roster's own texts are the operator's.
    platform::fitTableTexts(FGrid, platform::FitCells::None);
    for (int r = 1; r < grid.rows(); ++r) {
        for (int c = 0; c < OutputGrid::kCols; ++c) {
            QTableWidgetItem* cell = FGrid->item(r - 1, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                // Enabled alone: the cell can be clicked, but neither selected nor edited.
                cell->setFlags(Qt::ItemIsEnabled);
                if (c != OutputGrid::Description)
                    cell->setTextAlignment(Qt::AlignCenter);
                // Columns 0 to 2 are the grid's fixed columns.
                if (c <= OutputGrid::Connect)
                    cell->setBackground(palette().button());
                FGrid->setItem(r - 1, c, cell);
            }
            cell->setText(grid.text(r, c));
        }
    }
}

// Stores the cell first, because FGrid_Click takes no arguments and reads row_ and col_.
void OutPutFrm::clickCell(int row, int col) {
    row_ = row;
    col_ = col;
    FGrid_Click();
}

void OutPutFrm::FGrid_Click() {
    // The model ignores clicks outside the mark column and the data rows, so no check is needed
    // here.
    model_->click(row_, col_);
    showGrid();
    CmdOK->setEnabled(model_->okEnabled());
}

void OutPutFrm::CmdOK_Click() {
    // No choice comes back when a log is to be saved and the name is empty; the dialog then stays
    // open with the focus in the name field.
    const auto choice = multi_panel::confirmOutput(*model_, mode_, TextTableName->text());
    if (!choice) {
        TextTableName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The choice has to go out before close(), which emits `unloaded` and sets off the deletion.
    emit confirmed(*choice);
    close();
}

// Sends Escape through close(), so that closeEvent runs and `unloaded` is emitted on this path
// too.
void OutPutFrm::reject() {
    close();
}

void OutPutFrm::closeEvent(QCloseEvent* event) {
    // The base handler is left out on purpose of order: it would call reject(), which leads back
    // to close().
    event->accept();
    emit unloaded();
}

void OutPutFrm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange comes both on gaining and on losing activation; the test picks the loss.
    // The visibility check keeps a hidden dialog out of it, and raise() changes the stacking
    // without taking the focus back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        raise();
}
