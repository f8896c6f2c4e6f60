// The thumbnail matrix.

#include "multi_panel/multi_frm.h"

#include "multi_panel/plot_box.h"
#include "multi_panel/trend_plots.h"

#include <QFrame>

void MultiFrm::LayoutThumbnails() {
    if (!window_)
        return;
    // The thumbnails keep their design places for now; each plot takes its slot's scale.
    for (int i = 0; i < multi_panel::kSlots; ++i)
        window_->TP[std::size_t(i)]->setScale(multi_panel::plotScale(state.Supply[std::size_t(i)]));
}

void MultiFrm::ArrangeThumbnails() {
    if (window_) {
        // For now the visible frames stand row by row at their size, in address order.
        MultiFrmWindow& w = *window_;
        int x = 0, y = 0, rowHeight = 0;
        for (int i = 0; i < multi_panel::kSlots; ++i) {
            QFrame* frame = w.TS[std::size_t(i)];
            if (!state.Supply[std::size_t(i)].Visible) {
                frame->hide();
                continue;
            }
            if (x > 0 && x + frame->width() > w.PBM->width()) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            frame->move(x, y);
            frame->show();
            x += frame->width();
            rowHeight = std::max(rowHeight, frame->height());
        }
    }
    // The arrangement's last step: the frame's default pointer after the busy one of the load.
    restoreFramePointer();
}
