// Views and the selected address.

#include "multi_panel/multi_frm.h"

#include "multi_panel/control_clicks.h"
#include "multi_panel/enlarged_view.h"
#include "multi_panel/millimetres.h"
#include "multi_panel/mm_geometry.h"
#include "multi_panel/multi_frm_window.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/view_geometry.h"
#include "platform/database.h"
#include "platform/number_text.h"
#include "shell/m_str.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Only the Window role of the palette changes. The colour is visible because the window turned on
// background filling for the TS frames when it built them.
void setBackground(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
}

// The MultiPS row of an address, found with the address as a bound value; nothing without one.
std::optional<multi_panel::RosterRow> rosterRowOf(platform::db::Recordset* roster, int address) {
    // The address is searched as text of at least two digits, so 5 is looked up as "05". The find
    // selects the row that readRosterRow then reads.
    if (!roster ||
        !roster->findFirst(QStringLiteral("AddressID"), QString::asprintf("%02d", address)))
        return std::nullopt;
    return multi_panel::readRosterRow(*roster);
}

} // namespace

// Measures the controls and reads the pressed buttons, lets applyViewMode work out the layout,
// then applies it. Button states must therefore be set before the call. Most results are optional,
// and an absent one leaves its control as it is.
void MultiFrm::ApplyViewMode() {
    if (!window_)
        return;
    using namespace multi_panel;
    MultiFrmWindow& w = *window_;
    ViewInput in;
    in.pressed6 = w.pressed(6);
    in.pressed7 = w.pressed(7);
    in.pressed9 = w.pressed(9);
    in.pressed10 = w.pressed(10);
    in.inner = QSizeF(w.innerWidth(), w.innerHeight());
    in.toolbar1Height = pixelsToMm(w.Toolbar1->height());
    in.toolbar2Height = pixelsToMm(w.Toolbar2->height());
    in.statusBarHeight = pixelsToMm(w.StatusBar1->height());
    in.vs1 = mmGeometry(w.VS1);
    in.picture1 = mmGeometry(w.Picture1);
    in.pbs = mmGeometry(w.PBS);
    in.tps = mmGeometry(w.TPS);
    in.valueLabelHeight = mmGeometry(w.LabSV[0]).height();
    in.timeLabelWidth = mmGeometry(w.LabST[0]).width();
    // All measurements are taken before the first control moves, so the result does not depend on
    // the order in which it is applied below.
    const ViewLayout v = applyViewMode(in);

    // The outer test asks whether the view says anything about the mode buttons; the value inside
    // says whether they are enabled.
    if (v.modeButtonsEnabled)
        for (int b = 2; b <= 4; ++b)
            w.button(b)->setEnabled(*v.modeButtonsEnabled);
    // Clearing "All SP" runs its handler, which does nothing while the box is clear.
    if (v.buildEnlarged)
        w.CheckAll->setChecked(false);
    if (v.toolbar2Shown)
        w.Toolbar2->setVisible(*v.toolbar2Shown);
    if (v.vs1Shown)
        w.VS1->setVisible(*v.vs1Shown);
    if (v.pbmShown)
        w.PBM->setVisible(*v.pbmShown);
    if (v.picture1)
        setMmGeometry(w.Picture1, *v.picture1);
    if (v.buildEnlarged) {
        // The clamp keeps the index valid for Supply and for the label arrays, whatever the state
        // holds.
        const int s = std::clamp<int>(state.SelectedChannel, 0, kSlots - 1);
        const SupplySlot& slot = state.Supply[std::size_t(s)];
        if (v.pbs)
            setMmGeometry(w.PBS, *v.pbs);
        if (v.tps)
            setMmGeometry(w.TPS, *v.tps);
        // The time labels repeat those of the selected thumbnail: for slot 2 they come from LabT
        // elements 6 to 8.
        for (int j = 0; j < 3; ++j)
            w.LabST[std::size_t(j)]->setText(w.LabT[std::size_t(3 * s + j)]->text());
        const EnlargedTexts texts =
            enlargedTexts(slot, rosterRowOf(frame_.controlData().RsMultiPS.get(), s));
        // Written without running the boxes' handlers.
        for (int k = 0; k < kAxisCombos; ++k)
            if (const auto& text = texts.combos[std::size_t(k)])
                w.axisCombos[std::size_t(k)]->setEditText(*text);
        for (int j = 0; j < 3; ++j)
            moveMm(w.LabST[std::size_t(j)], v.enlarged.timeLabels[std::size_t(j)]);
        // Without a scale the enlarged plot keeps the one it has.
        if (texts.plotScale)
            w.TPS->setScale(*texts.plotScale);
        // Eleven rows, from the minimum at 0 to the maximum at 10; the three labels of a row share
        // one top.
        for (int k = 0; k <= 10; ++k) {
            const auto i = std::size_t(k);
            w.LabSV[i]->setText(texts.LabSV[i]);
            w.LabSC[i]->setText(texts.LabSC[i]);
            w.LabSW[i]->setText(texts.LabSW[i]);
            const double top = v.enlarged.rowTops[i];
            moveMm(w.LabSV[i], {v.enlarged.labSVLeft, top});
            moveMm(w.LabSC[i], {v.enlarged.labSCLeft, top});
            moveMm(w.LabSW[i], {v.enlarged.labSWLeft, top});
        }
        // Shown only now that its texts, scale and positions are set. The focus moves only when
        // the window is on screen.
        w.PBS->show();
        if (w.isVisible())
            w.Picture1->setFocus();
    } else if (v.pbsShown) {
        // Consulted only when the enlarged view is not being built, since building it shows PBS
        // anyway.
        w.PBS->setVisible(*v.pbsShown);
    }
    // The set-up panels are laid out last, when Picture1 already has its new geometry.
    if (v.layoutThumbSetupPanel)
        LayoutThumbSetupPanel();
    if (v.layoutConnectPanel)
        LayoutConnectPanel();
}

// An index outside the slots is ignored. The selection decides which slot ApplyViewMode enlarges;
// with a window open the frame colours and status panels follow it.
void MultiFrm::SelectChannel(int Index) {
    if (Index < 0 || Index >= multi_panel::kSlots)
        return;
    if (window_) {
        // The old frame is blackened before the new one is coloured, so selecting the same slot
        // again leaves it highlighted.
        const int before = std::clamp<int>(state.SelectedChannel, 0, multi_panel::kSlots - 1);
        setBackground(window_->TS[std::size_t(before)], Qt::black);
        setBackground(window_->TS[std::size_t(Index)], QColor(0, 0, 64));
    }
    // Stored even without a window, so that the selection is there when a view is built later.
    state.SelectedChannel = qint16(Index);
    if (!window_)
        return;
    const multi_panel::SupplySlot& slot = state.Supply[std::size_t(Index)];
    const QString separator = QStringLiteral(" : ");
    const QString texts[] = {
        MStr.Address + separator + slot.AddressID,
        MStr.Location + separator + slot.Location,
        MStr.Description + separator + slot.Description,
        MStr.MaxV + separator + platform::shortestText(slot.RatedV),
        MStr.MaxC + separator + platform::shortestText(slot.RatedC),
        // The fixed label in every language.
        QStringLiteral("VUL : ") + QString::number(slot.UVL),
    };
    // Panel numbers start at 1 and the texts at 0, so panel 1 takes texts[0]. Panels 7 to 10 are
    // not touched here.
    for (int panel = 1; panel <= 6; ++panel)
        window_->StatusPanels[std::size_t(panel)]->setText(texts[panel - 1]);
}

// Takes the same steps as a click on button 6. The slot shown is the one in SelectedChannel.
void MultiFrm::ShowSingleAlleyway() {
    if (!window_)
        return;
    window_->setPressed(6, true);
    window_->setPressed(7, false);
    ApplyViewMode();
    DrawTrendPlots();
}

// The way back to the matrix, with the same steps as a click on button 7.
void MultiFrm::ShowMultiAlleyway() {
    if (!window_)
        return;
    window_->setPressed(6, false);
    window_->setPressed(7, true);
    ApplyViewMode();
    DrawTrendPlots();
}

// Needs window_ set, with all its controls built, because it uses them directly.
void MultiFrm::connectViews() {
    using multi_panel::onClicks;
    MultiFrmWindow& w = *window_;
    const auto single = [this] { ShowSingleAlleyway(); };
    const auto multi = [this] { ShowMultiAlleyway(); };
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        // The index is captured by value, since the handler outlives the loop.
        const auto select = [this, i] { SelectChannel(i); };
        const auto s = std::size_t(i);
        for (QWidget* control : {static_cast<QWidget*>(w.TS[s]), static_cast<QWidget*>(w.TP[s]),
                                 static_cast<QWidget*>(w.TD[s])})
            onClicks(control, select, single);
    }
    for (int n = 0; n < 3 * multi_panel::kSlots; ++n) {
        // Three labels belong to each slot, so integer division finds it: label 7 belongs to slot
        // 2.
        const auto select = [this, n] { SelectChannel(n / 3); };
        const auto e = std::size_t(n);
        for (QLabel* label : {w.LabV[e], w.LabC[e], w.LabW[e], w.LabT[e]})
            onClicks(label, select, single);
    }
    // In the enlarged view a click on the background returns to the matrix, a click on the plot
    // or a label does nothing, and a double click on either returns.
    for (int k = 0; k <= 10; ++k)
        for (QLabel* label :
             {w.LabSV[std::size_t(k)], w.LabSC[std::size_t(k)], w.LabSW[std::size_t(k)]})
            onClicks(label, {}, multi);
    for (QLabel* label : w.LabST)
        onClicks(label, {}, multi);
    onClicks(w.TPS, {}, multi);
    onClicks(w.PBS, multi, {});
    // A QFrame has no focus policy by default; this one lets Picture1 take the focus by click and
    // Tab, besides being given it by ApplyViewMode.
    w.Picture1->setFocusPolicy(Qt::StrongFocus);

    // The matrix follows the scroll bar when a click or a drag has ended; an arrow scrolls 5 mm.
    w.VS1->setTracking(false);
    w.VS1->setSingleStep(5);
    connect(w.VS1, &QScrollBar::valueChanged, this, &MultiFrm::VS1_Change);
    connectAxisBar();
    connectThumbSetup();
}
