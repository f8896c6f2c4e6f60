// The thumbnail matrix.

#include "multi_panel/multi_frm.h"

#include "multi_panel/millimetres.h"
#include "multi_panel/mm_geometry.h"
#include "multi_panel/multi_frm_window.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/trend_plots.h"
#include "multi_panel/view_geometry.h"
#include "shell/mdi_frm.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>

// Slot 0 is measured once, layoutThumbnails works out one geometry from it, and that geometry goes
// to every slot, so all thumbnails stay alike. PBM is left hidden on return. Call
// ArrangeThumbnails afterwards: it shows the matrix again and needs the new size of TS[0] to work
// out the grid.
void MultiFrm::LayoutThumbnails() {
    if (!window_)
        return;
    using namespace multi_panel;
    MultiFrmWindow& w = *window_;
    w.PBM->hide();
    // Slot 0's controls as they stand; what the mode leaves unchanged stays so for every slot.
    ThumbnailGeometry before;
    before.readout = mmGeometry(w.TD[0]);
    before.plot = mmGeometry(w.TP[0]);
    before.frame = mmGeometry(w.TS[0]).size();
    // Elements 0 to 2 of each label array belong to slot 0 and serve as the pattern for the
    // others.
    for (int k = 0; k < 3; ++k) {
        const auto e = std::size_t(k);
        before.valueLabelTops[e] = mmGeometry(w.LabV[e]).top();
        before.timeLabelLefts[e] = mmGeometry(w.LabT[e]).left();
    }
    before.labVLeft = mmGeometry(w.LabV[0]).left();
    before.labCLeft = mmGeometry(w.LabC[0]).left();
    before.labWLeft = mmGeometry(w.LabW[0]).left();
    before.timeLabelTop = mmGeometry(w.LabT[0]).top();
    const auto layout =
        layoutThumbnails(state.DisplayMode, frame_.controlData().ThumbnailW,
                         frame_.controlData().ThumbnailH, before, mmGeometry(w.LabT[0]).width());
    // With no layout nothing is moved, but PBM is already hidden and stays so until
    // ArrangeThumbnails runs.
    if (!layout)
        return;
    for (int i = 0; i < kSlots; ++i) {
        w.TD[std::size_t(i)]->setVisible(layout->readoutShown);
        w.TP[std::size_t(i)]->setVisible(layout->plotShown);
    }
    const ThumbnailGeometry& g = layout->geometry;
    for (int i = 0; i < kSlots; ++i) {
        const auto s = std::size_t(i);
        const SupplySlot& slot = state.Supply[s];
        setMmGeometry(w.TD[s], g.readout);
        setMmGeometry(w.TP[s], g.plot);
        // A hidden plot keeps its former scale until a mode that shows it is laid out.
        if (layout->plotShown)
            w.TP[s]->setScale(plotScale(slot));
        setMmSize(w.TS[s], g.frame);
        for (int k = 0; k < 3; ++k) {
            // Slot 2 with k = 1 gives element 7. The value labels of one k share a top across the
            // three kinds, while the time labels share one top and differ in their left edge.
            const auto e = std::size_t(3 * i + k);
            const double top = g.valueLabelTops[std::size_t(k)];
            moveMm(w.LabV[e], {g.labVLeft, top});
            moveMm(w.LabC[e], {g.labCLeft, top});
            moveMm(w.LabW[e], {g.labWLeft, top});
            moveMm(w.LabT[e], {g.timeLabelLefts[std::size_t(k)], g.timeLabelTop});
        }
        if (layout->readoutPen) {
            w.TD[s]->setUserScale(QRectF(0, 0, kReadoutScaleWidth, kReadoutScaleHeight));
            w.TD[s]->setPenPixels(*layout->readoutPen);
        }
        // Drawn last, when the readout already has its new size, scale and pen.
        if (layoutDrawsReadout(state.DisplayMode, slot.Samples[1][0]))
            DrawDigitalReadout(i);
    }
}

// Without a window only the pointer is restored.
void MultiFrm::ArrangeThumbnails() {
    if (window_) {
        using namespace multi_panel;
        MultiFrmWindow& w = *window_;
        w.PBM->hide();
        MatrixInput in;
        in.picture1 = mmGeometry(w.Picture1).size();
        in.frame = mmGeometry(w.TS[0]).size();
        in.gapX = state.GapX;
        in.gapY = state.GapY;
        in.visibleCount = state.VisibleCount;
        for (int i = 0; i < kSlots; ++i)
            in.visible[std::size_t(i)] = state.Supply[std::size_t(i)].Visible;
        in.previousRows = state.GridRows;
        in.pbm = mmGeometry(w.PBM);
        in.vs1Height = mmGeometry(w.VS1).height();
        const MatrixArrangement m = arrangeMatrix(in);
        // Kept in the state because GridRows goes back in as previousRows at the next arrangement.
        state.GridColumns = m.columns;
        state.GridRows = m.rows;
        state.LayoutCol = m.layoutCol;
        state.LayoutRow = m.layoutRow;
        // Placed before the scroll maximum is set: lowering the maximum can change the scroll
        // value, and VS1_Change then moves PBM starting from this new place.
        if (m.pbm)
            setMmGeometry(w.PBM, *m.pbm);
        // The scroll position stays (a maximum below it moves it, as the scroll bar does).
        w.VS1->setMaximum(m.scrollMaximum.value_or(w.VS1->minimum()));
        if (m.scrollLargeChange)
            w.VS1->setPageStep(*m.scrollLargeChange);
        for (int i = 0; i < kSlots; ++i) {
            QFrame* frame = w.TS[std::size_t(i)];
            // A slot without a place in the result is hidden, and its frame takes its plot,
            // readout and labels with it.
            if (const auto& place = m.frames[std::size_t(i)]) {
                moveMm(frame, *place);
                frame->show();
            } else {
                frame->hide();
            }
        }
        // While either set-up button is down both views stay hidden; otherwise buttons 6 and 7
        // decide. This is also where PBM, hidden above, comes back.
        const bool setUp = w.pressed(9) || w.pressed(10);
        w.PBS->setVisible(!setUp && w.pressed(6));
        w.PBM->setVisible(!setUp && w.pressed(7));
    }
    // The frame's default pointer after the busy one of the load step.
    restoreFramePointer();
}

// One scroll unit is one millimetre: a value of 15 puts the top of PBM at -15 mm inside Picture1,
// and the left edge is read back so that it does not change.
void MultiFrm::VS1_Change() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    const QRectF place = multi_panel::mmGeometry(w.PBM);
    multi_panel::moveMm(w.PBM, {place.left(), -double(w.VS1->value())});
}
