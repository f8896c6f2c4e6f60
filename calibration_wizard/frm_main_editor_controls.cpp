// The window's EEPROM editor controls as the view the editor's procedures use, and the wiring of
// the editor's events to FrmMain's handlers.

#include "calibration_wizard/eeprom_editor.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "platform/detached_task.h"
#include "platform/key_codes.h"
#include "platform/twips_colour.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace calibration_wizard {

namespace {

// Adapts the window's widgets to the interface through which FrmMain's editor procedures read and
// set them, and passes the operator's actions back to FrmMain's handlers. Button and check box
// handlers are coroutines and are started detached; grid and box handlers run directly inside the
// Qt event. Writes to Grid1's cells and current row are made with its signals blocked, so a change
// made by the program is not taken for one made by the operator. The window owns the object as its
// parent, while the form is held by a guarded pointer that is tested before a handler is called.
class EditorControls : public QObject, public EepromEditorView {
public:
    EditorControls(FrmMainWindow& window, FrmMain& frm) : QObject(&window), w_(window), frm_(&frm) {
        setObjectName(QStringLiteral("EditorControls"));
        QTableWidget* grid = w_.Grid1;
        // A column number doubles as the index into kTb1Fields, here and in the handlers, so the
        // grid's column order must stay that of the fields.
        grid->setColumnCount(static_cast<int>(kTb1Fields.size()));
        QStringList headers;
        for (const char* field : kTb1Fields)
            headers << QString::fromLatin1(field);
        grid->setHorizontalHeaderLabels(headers);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        // Editing can start in column 0 as well; the refusal comes afterwards in eepromCellEdited,
        // which puts the old text back.
        grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        // Connected last, so that the setup above cannot reach a handler.
        wire();
    }

    // EepromEditorView.
    void showEditorPanel(bool shown) override {
        w_.PEEP->setVisible(shown);
        if (shown)
            w_.PEEP->raise();
    }
    void setEditorButtonsEnabled(bool enabled) override {
        for (QPushButton* b : {w_.CmdRead, w_.CmdWrite, w_.CmdClear, w_.CmdWrite_a_R})
            b->setEnabled(enabled);
    }
    void setEditorCheckEnabled(bool enabled) override { w_.CekEEP->setEnabled(enabled); }
    void showEepromRows(const std::vector<EepromGridRow>& rows) override {
        // Without the block each setText would emit itemChanged, and eepromCellEdited would store
        // the text as an operator's edit.
        const QSignalBlocker block(w_.Grid1);
        w_.Grid1->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(kTb1Fields.size()); ++c)
                setCell(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
    }
    int currentEepromRow() const override { return w_.Grid1->currentRow(); }
    void selectEepromRow(int row) override {
        // Grid1_RowColChange does not run for this move; a caller that wants the single-row boxes
        // filled calls it itself, as findEepromRow does.
        const QSignalBlocker block(w_.Grid1);
        // With no current cell the column is -1, which would make the target invalid; column 0 is
        // used then. A row of -1 stays invalid on purpose and leaves the grid without a current
        // cell.
        const int column = std::max(0, w_.Grid1->currentColumn());
        w_.Grid1->setCurrentCell(row, column);
    }
    void setEepromCell(int row, int column, const QString& text) override {
        const QSignalBlocker block(w_.Grid1);
        setCell(row, column, text);
    }
    // The editor reckons widths in twips and the widget in pixels; this method and the next
    // convert at the boundary.
    double eepromGridWidth() const override { return platform::pixelsToTwips(w_.Grid1->width()); }
    void setEepromColumnWidth(int column, double twips) override {
        w_.Grid1->setColumnWidth(column, platform::twipsToPixelsRounded(twips));
    }
    QString rowBoxText(int box) const override {
        return validBox(box) ? w_.Text1[static_cast<std::size_t>(box)]->text() : QString();
    }
    void setRowBoxText(int box, const QString& text) override {
        if (validBox(box))
            w_.Text1[static_cast<std::size_t>(box)]->setText(text);
    }
    void selectRowBoxText(int box) override {
        if (validBox(box))
            w_.Text1[static_cast<std::size_t>(box)]->selectAll();
    }
    bool rowBoxBold(int box) const override {
        return validBox(box) && w_.Text1[static_cast<std::size_t>(box)]->font().bold();
    }
    void setRowBoxBold(int box, bool bold) override {
        if (!validBox(box))
            return;
        QLineEdit* edit = w_.Text1[static_cast<std::size_t>(box)];
        QFont font = edit->font();
        font.setBold(bold);
        edit->setFont(font);
    }
    void focusRowBox(int box) override {
        // kRowWriteFocus is 6, outside the 0 to 5 that validBox accepts, so it needs its own
        // branch.
        if (box == kRowWriteFocus)
            w_.CmdWrite_a_R->setFocus();
        else if (validBox(box))
            w_.Text1[static_cast<std::size_t>(box)]->setFocus();
    }

protected:
    // Watches the six boxes for focus changes and key releases. The event is only observed: the
    // base class result is returned, so the box still handles it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (frm_ &&
            (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::KeyRelease)) {
            for (int i = 0; i < static_cast<int>(w_.Text1.size()); ++i) {
                // The handlers take a box number, which is found by comparing the watched object
                // with each box.
                if (watched != w_.Text1[static_cast<std::size_t>(i)])
                    continue;
                if (type == QEvent::FocusIn) {
                    frm_->Text1_GotFocus(i);
                } else if (type == QEvent::FocusOut) {
                    frm_->Text1_LostFocus(i);
                } else {
                    const auto* key = static_cast<QKeyEvent*>(event);
                    // A held key sends repeated releases; only the real one counts, so holding an
                    // arrow key does not run the focus through the boxes.
                    if (!key->isAutoRepeat())
                        frm_->Text1_KeyUp(i,
                                          platform::designKeyCode(key->key()).value_or(key->key()),
                                          static_cast<int>(key->modifiers()));
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The limit matches the six entries of Text1; other numbers are ignored by the setters and
    // read as empty or not bold.
    static bool validBox(int box) { return box >= 0 && box < 6; }

    // Creates the cell's item on first use, after which the table owns it, and reuses it later.
    // Callers must already have blocked Grid1's signals.
    void setCell(int row, int column, const QString& text) {
        QTableWidgetItem* item = w_.Grid1->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            w_.Grid1->setItem(row, column, item);
        }
        item->setText(text);
    }

    // Each connection has this object as its context, so it ends when the object is destroyed.
    void wire() {
        connect(w_.CekEEP, &QCheckBox::toggled, this, [this](bool checked) {
            if (frm_)
                platform::startDetached("FrmMain.CekEEP_Click", frm_->CekEEP_Click(checked));
        });
        connect(w_.CmdRead, &QPushButton::clicked, this, [this] {
            if (frm_)
                platform::startDetached("FrmMain.CmdRead_Click", frm_->CmdRead_Click());
        });
        connect(w_.CmdWrite, &QPushButton::clicked, this, [this] {
            if (frm_)
                platform::startDetached("FrmMain.CmdWrite_Click", frm_->CmdWrite_Click());
        });
        connect(w_.CmdClear, &QPushButton::clicked, this, [this] {
            if (frm_)
                platform::startDetached("FrmMain.CmdClear_Click", frm_->CmdClear_Click());
        });
        connect(w_.CmdWrite_a_R, &QPushButton::clicked, this, [this] {
            if (frm_)
                platform::startDetached("FrmMain.CmdWrite_a_R_Click", frm_->CmdWrite_a_R_Click());
        });
        // With the program's own writes blocked, this signal brings the operator's edits to the
        // table.
        connect(w_.Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (frm_ && item)
                frm_->eepromCellEdited(item->row(), item->column(), item->text());
        });
        // The new row and column are dropped because the handler asks the view for the current
        // row.
        connect(w_.Grid1, &QTableWidget::currentCellChanged, this,
                [this](int, int, int previousRow, int previousColumn) {
                    if (frm_)
                        frm_->Grid1_RowColChange(previousRow, previousColumn);
                });
        for (QLineEdit* box : w_.Text1)
            box->installEventFilter(this);
    }

    FrmMainWindow& w_;
    // Becomes null when the form is destroyed, even if the window is still there.
    QPointer<FrmMain> frm_;
};

} // namespace

// Both members refer to the same object: editorView tests editorControls_ before it hands out
// windowEditor_. The window deletes the object.
void FrmMain::wireEditorControls() {
    auto* controls = new EditorControls(*window_, *this);
    editorControls_ = controls;
    windowEditor_ = controls;
}

} // namespace calibration_wizard
