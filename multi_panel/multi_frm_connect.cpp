// The connect set-up panel: the roster grid, its cell editor, and closing the panel, which applies
// the marks to polling and to the thumbnails.

#include "multi_panel/multi_frm.h"

#include "multi_panel/connect_grid_rules.h"
#include "multi_panel/connect_grid_view.h"
#include "multi_panel/connect_roster.h"
#include "multi_panel/millimetres.h"
#include "multi_panel/multi_frm_window.h"
#include "platform/control_events.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/twips_colour.h"
#include "shell/m_str.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

using multi_panel::ConnectGrid;

// The placing rules for the panel and its editor take twips, while Qt reports geometry in pixels.
QRectF twipsOf(const QRect& pixels) {
    using platform::pixelsToTwips;
    return {pixelsToTwips(pixels.x()), pixelsToTwips(pixels.y()), pixelsToTwips(pixels.width()),
            pixelsToTwips(pixels.height())};
}

} // namespace

// Like connectAxisBar, this needs window_ to exist already.
void MultiFrm::connectConnectPanel() {
    MultiFrmWindow& w = *window_;
    connect(w.FGridMulti, &multi_panel::ConnectGridView::Click, this, &MultiFrm::FGridMulti_Click);
    connect(w.FGridMulti, &multi_panel::ConnectGridView::EnterCell, this,
            &MultiFrm::FGridMulti_EnterCell);
    connect(w.FGridMulti, &multi_panel::ConnectGridView::KeyUp, this, &MultiFrm::FGridMulti_KeyUp);
    auto* events = platform::ControlEvents::forWindow(this, window_);
    events->watch(w.TextP, [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Repeated presses are passed on but repeated releases are not. A held key can thus step
        // through several rows, while the text is written to the database once, when the key is
        // let go.
        if (event->type() == QEvent::KeyPress)
            TextP_KeyDown(multi_panel::keyCodeOf(key->key()));
        else if (!key->isAutoRepeat())
            TextP_KeyUp(multi_panel::keyCodeOf(key->key()));
        return false;
    });
}

// Needs the roster as well as the window. The grid's rows come from the recordset and its column
// titles from the language texts in MStr.
void MultiFrm::FillConnectGrid() {
    if (!window_ || !frame_.controlData().RsMultiPS)
        return;
    const MStrRecord& t = MStr;
    multi_panel::fillConnectGrid(*window_->connectGrid, *frame_.controlData().RsMultiPS,
                                 {t.Address, t.Location, t.Connect, t.Visible, t.Description});
    PaintConnectGrid();
}

void MultiFrm::PaintConnectGrid() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // Recolouring keeps the current cell, so no cell is entered and the editor stays shut.
    multi_panel::paintRows(*w.connectGrid);
    w.FGridMulti->refresh();
    // The grid takes the focus before the editor is hidden. Otherwise Qt would pass the focus of
    // the vanishing editor to the next widget in the tab order.
    if (w.PBC->isVisible())
        w.FGridMulti->setFocus(Qt::OtherFocusReason);
    w.TextP->hide();
}

void MultiFrm::LayoutConnectPanel() {
    if (!window_)
        return;
    using multi_panel::pixelsToMm;
    MultiFrmWindow& w = *window_;
    // When no rectangle results for the present size, the panel keeps its old place; the controls
    // inside are still laid out.
    if (const auto panel = multi_panel::connectPanelRect(pixelsToMm(w.Picture1->width()),
                                                         pixelsToMm(w.Picture1->height())))
        w.PBC->setGeometry(multi_panel::pixelRect(*panel));
    // The editor was placed over a cell of the old layout, so it is closed rather than moved.
    w.TextP->hide();
    // Read after the panel has its new geometry, since the controls are placed within this inner
    // area, without the frame.
    const QSize inner = w.PBC->contentsRect().size();
    const multi_panel::ConnectPanelPlaces placed = multi_panel::placeConnectControls(
        platform::pixelsToTwips(inner.width()), platform::pixelsToTwips(inner.height()),
        {twipsOf(w.FGridMulti->geometry()), twipsOf(w.CmdAutoScan->geometry()),
         twipsOf(w.CmdOKConnect->geometry())});
    w.FGridMulti->setGeometry(platform::twipsToPixelRect(placed.FGridMulti));
    w.CmdAutoScan->setGeometry(platform::twipsToPixelRect(placed.CmdAutoScan));
    w.CmdOKConnect->setGeometry(platform::twipsToPixelRect(placed.CmdOKConnect));
}

void MultiFrm::FGridMulti_Click() {
    if (!window_)
        return;
    const multi_panel::ConnectGridView& grid = *window_->FGridMulti;
    // Repainting also closes the editor and moves the focus, so it is done just when clickMark
    // reports a change.
    if (multi_panel::clickMark(*window_->connectGrid, grid.Row(), grid.Col()))
        PaintConnectGrid();
}

void MultiFrm::FGridMulti_KeyUp(int KeyCode) {
    if (window_ && multi_panel::keyActsAsClick(KeyCode, window_->FGridMulti->Col()))
        FGridMulti_Click();
}

void MultiFrm::FGridMulti_EnterCell() {
    if (!window_)
        return;
    const multi_panel::ConnectGridView& grid = *window_->FGridMulti;
    // A cell may become current while the grid is hidden; the visibility test keeps the editor
    // from opening then.
    if (grid.isVisible() && multi_panel::opensEditor(grid.Col()))
        ShowGridEditor();
}

void MultiFrm::ShowGridEditor() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    const multi_panel::ConnectGridView& grid = *w.FGridMulti;
    w.TextP->setText(w.connectGrid->text(grid.Row(), grid.Col()));
    w.TextP->setGeometry(platform::twipsToPixelRect(multi_panel::editorRect(
        twipsOf(grid.geometry()), twipsOf(grid.cellRect(grid.Row(), grid.Col())))));
    // The editor is filled and placed before it is shown, and raised so that the grid does not
    // cover it. With the text selected and the focus set, the first key typed replaces the old
    // content.
    w.TextP->show();
    w.TextP->raise();
    w.TextP->selectAll();
    w.TextP->setFocus(Qt::OtherFocusReason);
}

void MultiFrm::TextP_KeyDown(int KeyCode) {
    if (!window_)
        return;
    multi_panel::ConnectGridView& grid = *window_->FGridMulti;
    // The row changes on the press. By the time of the release, TextP_KeyUp reads the new row as
    // the current one and writes there.
    grid.setRow(multi_panel::rowAfterEditorKey(KeyCode, grid.Row(), window_->connectGrid->rows()));
}

// Carries the editor's text to the grid cell and then to the database, first cut to what the
// column's field holds. Without a roster the change stays in the grid.
void MultiFrm::TextP_KeyUp(int KeyCode) {
    Q_UNUSED(KeyCode); // every key release writes the text
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    const int row = w.FGridMulti->Row();
    const int col = w.FGridMulti->Col();
    const QString text = multi_panel::cutToField(w.TextP->text(), col);
    // Set just when something was cut, because setText would send the cursor to the end after each
    // key.
    if (text != w.TextP->text())
        w.TextP->setText(text);
    w.connectGrid->setText(row, col, text);
    w.FGridMulti->refreshCell(row, col);
    if (!frame_.controlData().RsMultiPS)
        return;
    // The record is identified by the address shown in the grid row, not by the row's position.
    platform::db::Error error;
    if (!multi_panel::storeEditedText(*frame_.controlData().RsMultiPS,
                                      w.connectGrid->text(row, ConnectGrid::Address), col, text,
                                      &error))
        platform::dialogs().message(window_, error.message, QString());
}

// Closes the panel in two stages: first the view behind it is brought back, then the marks are
// stored and read again to set counts, selection and thumbnails. Without a roster it ends after
// the first stage.
void MultiFrm::CmdOKConnect_Click() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    w.PBC->hide();
    w.setPressed(9, false);
    // Back to the view the toolbar holds.
    if (w.pressed(10)) {
        w.PBT->show();
    } else if (w.pressed(6)) {
        w.PBS->show();
    } else {
        using multi_panel::mmRect;
        using multi_panel::pixelsToMm;
        w.PBM->show();
        w.VS1->show();
        const QRectF scroll = mmRect(w.VS1->geometry());
        // The picture keeps its left edge, takes the scroll bar's top and height, and gets the
        // window's inner width less that of the bar.
        w.Picture1->setGeometry(
            multi_panel::pixelRect({pixelsToMm(w.Picture1->x()), scroll.top(),
                                    w.innerWidth() - scroll.width(), scroll.height()}));
        // Centres PBM, half a millimetre to the left: in a picture 200 mm wide, a PBM of 150 mm
        // starts at 50 / 2 - 0.5 = 24.5 mm.
        const double left =
            (pixelsToMm(w.Picture1->width()) - pixelsToMm(w.PBM->width())) / 2 - 0.5;
        w.PBM->move(multi_panel::mmToPixelsRounded(left), w.PBM->y());
    }
    if (!frame_.controlData().RsMultiPS)
        return;
    platform::db::Error error;
    // A failure is reported but does not end the method. The flags are read back from the roster
    // below, so the display follows what was really stored.
    if (!multi_panel::storeConnectMarks(*w.connectGrid, *frame_.controlData().RsMultiPS, &error))
        platform::dialogs().message(window_, error.message, QString());
    // The window may have been closed while the message was open.
    if (!window_)
        return;

    const multi_panel::RosterFlags flags =
        multi_panel::reloadRosterFlags(*frame_.controlData().RsMultiPS, state.Supply);
    state.ConnectedCount = flags.connected;
    state.VisibleCount = flags.visible;
    if (flags.firstVisible)
        SelectChannel(*flags.firstVisible);
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        // Slots whose flags were not reloaded keep their present visibility.
        if (flags.reloaded[std::size_t(i)])
            window_->TS[std::size_t(i)]->setVisible(flags.shown[std::size_t(i)]);
    }
    // The live view's status texts end in a blank here.
    window_->StatusPanels[8]->setText(MStr.Connect + QLatin1Char(':') +
                                      QString::number(state.ConnectedCount) + QLatin1Char(' '));
    window_->StatusPanels[9]->setText(MStr.Visible + QLatin1Char(':') +
                                      QString::number(state.VisibleCount) + QLatin1Char(' '));
    window_->StatusPanels[10]->setText(MStr.View + QStringLiteral(":Now "));
    // Comes after the visibility of the thumbnails is settled, and the plots are drawn once these
    // have their places.
    ArrangeThumbnails();
    DrawTrendPlots();
}
