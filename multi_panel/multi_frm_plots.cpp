// Trend plots and readouts.

#include "multi_panel/multi_frm.h"

#include "multi_panel/mm_geometry.h"
#include "multi_panel/multi_frm_window.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/trend_plots.h"
#include "stroke_glyphs/stroke_display.h"

// Redraws the trend view from the slots in state: one enlarged plot of the selected address while
// button 6 is pressed, otherwise the thumbnails of the visible slots. DisplayMode then decides
// whether a thumbnail gets its readout, its plot or both. The traces take state.SamplingInterval
// as their time step, so a change of interval calls for a new drawing.
void MultiFrm::DrawTrendPlots() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    const qint32 interval = state.SamplingInterval;
    if (w.pressed(6)) {
        // The enlarged view of the selected address, visible or not: grid and traces only.
        const multi_panel::SupplySlot& slot =
            state.Supply[std::size_t(std::clamp<int>(state.SelectedChannel, 0, 31))];
        // The order decides what lies on top: an emptied box, then the grid, then the traces over
        // it.
        w.TPS->clear();
        w.TPS->draw(multi_panel::enlargedGridPicture(slot, w.TPS->foreColour()));
        w.TPS->drawTraces(slot, interval);
        w.TPS->show();
        return;
    }
    for (int i = 0; i < multi_panel::kSlots; ++i) {
        const multi_panel::SupplySlot& slot = state.Supply[std::size_t(i)];
        // A slot that is not visible is passed over, and its boxes keep whatever they last showed.
        if (!slot.Visible)
            continue;
        if (state.DisplayMode != 1)
            DrawDigitalReadout(i);
        if (state.DisplayMode != 0) {
            multi_panel::PlotBox* plot = w.TP[std::size_t(i)];
            plot->clear();
            // DrawChannelNumber empties the box itself, so it has to come before the cross and the
            // traces; called after them it would wipe them out.
            if (state.DisplayMode == 1)
                DrawChannelNumber(i);
            plot->draw(multi_panel::thumbnailCrossPicture(slot));
            plot->drawTraces(slot, interval);
            plot->show();
        }
    }
}

void MultiFrm::DrawDigitalReadout(int Index) {
    if (!window_ || Index < 0 || Index >= multi_panel::kSlots)
        return;
    const multi_panel::SupplySlot& slot = state.Supply[std::size_t(Index)];
    window_->TD[std::size_t(Index)]->draw(
        multi_panel::readoutStrokes(multi_panel::readoutText(slot)));
}

void MultiFrm::DrawChannelNumber(int Index) {
    if (!window_ || Index < 0 || Index >= multi_panel::kSlots)
        return;
    multi_panel::PlotBox* plot = window_->TP[std::size_t(Index)];
    // Two large digits in the box's drawing colour, a fifth of the plot's height wide.
    const int pen = multi_panel::channelNumberPen(multi_panel::mmGeometry(plot).height());
    plot->clear();
    plot->draw(
        {{plot->foreColour(), pen, multi_panel::channelNumberStrokes(Index, plot->scale())}});
}
