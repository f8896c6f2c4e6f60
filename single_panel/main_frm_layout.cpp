// The window layout: every pass fits the controls to the window's size and current page.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/twips_colour.h"
#include "single_panel/control_events.h"
#include "single_panel/window_layout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using platform::twipsToPixelRect;
namespace design = single_panel::design;

// The window's outer size is its client area with the border and caption it was designed
// with; keeping that allowance fixed keeps the strips at their designed distance from the
// bottom edge whatever frame the platform draws.
const QSizeF kFrameAllowance = design::kMinimumWindow - design::kClientArea;

void place(QWidget* control, const QRectF& twips) {
    control->setGeometry(twipsToPixelRect(twips));
}

// A control on a page of Tab1, placed by the twips it has from Tab1's top-left corner: the page
// itself begins below the tab strip.
void placeOnPage(QWidget* control, const QRectF& twips, QTabWidget* tabs) {
    const QPoint pageOrigin = control->parentWidget()->mapTo(tabs, QPoint(0, 0));
    control->setGeometry(twipsToPixelRect(twips).translated(-pageOrigin));
}

} // namespace

void MainFrm::connectLayout() {
    single_panel::ControlEvents* events = single_panel::ControlEvents::forWindow(this, window_);
    events->watch(window_, [this](QEvent* event) {
        if (event->type() == QEvent::Resize)
            Form_Resize();
        return false;
    });
}

void MainFrm::Form_Resize() {
    if (!window_ || (subWindow_ && subWindow_->isMinimized()))
        return;
    MainFrmWindow& w = *window_;
    const QSizeF outer =
        QSizeF(platform::pixelsToTwips(w.width()), platform::pixelsToTwips(w.height())) +
        kFrameAllowance;
    const single_panel::WindowLayout l =
        single_panel::layoutWindow(outer, currentPage(), state.ChartTStart, state.ChartTEnd);
    if (l.resize && !(subWindow_ && subWindow_->isMaximized())) {
        // Held at the minimum: the grown window raises a pass of its own; this one goes on with
        // the same sizes.
        const QSize grow = twipsToPixelRect(QRectF(QPointF(), l.window - outer)).size();
        QWidget* outerWindow = subWindow_ ? static_cast<QWidget*>(subWindow_) : window_.data();
        outerWindow->resize(outerWindow->size() + grow);
        if (!window_)
            return;
    }

    place(w.Picture3, l.Picture3);
    place(w.Picture4, l.Picture4);
    place(w.Picture2, l.Picture2);
    w.Picture3->setVisible(l.picture3Shown);
    place(w.Tab1, l.Tab1);
    placeOnPage(w.CmdDefault, l.CmdDefault, w.Tab1);
    placeOnPage(w.CmdOK, l.CmdOK, w.Tab1);
    placeOnPage(w.FGridP, l.FGridP, w.Tab1);
    placeOnPage(w.FGridE, l.FGridE, w.Tab1);
    placeOnPage(w.FGridM, l.FGridM, w.Tab1);
    placeOnPage(w.Picture1, l.Picture1, w.Tab1);
    if (l.placeOutputChecks)
        PlaceOutputChecks();
    place(w.CmdCT, l.CmdCT);
    const auto boxes = w.axisBoxes();
    for (int k = 0; k < 8; ++k) {
        place(w.P4Lable4[k], l.P4Lable4[k]);
        place(boxes[k], l.axisBoxes[k]);
    }
    place(w.PP, l.PP);
    for (int i = 0; i < 3; ++i) {
        place(w.PLabT[i], l.PLabT[i]);
        place(w.PLabV[i], l.PLabV[i]);
        place(w.PLabC[i], l.PLabC[i]);
        place(w.PLabW[i], l.PLabW[i]);
    }
    for (int i = 0; i < 2; ++i)
        place(w.Option2[i], l.Option2[i]);
    place(w.P_Light, l.P_Light);
    if (l.drawChart)
        DrawChart();
}
