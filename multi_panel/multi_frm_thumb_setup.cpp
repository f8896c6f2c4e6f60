// The thumbnail-size panel.

#include "multi_panel/multi_frm.h"

#include "multi_panel/millimetres.h"
#include "multi_panel/window_design.h"

#include <QFrame>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

void MultiFrm::LayoutThumbSetupPanel() {
    // The panel keeps its design layout for now.
}

void MultiFrm::Check1_Click() {
    // The 4:3 rule is not applied yet.
}

void MultiFrm::CmdCancel_Click() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // Closes the panel without storing and returns to the view the toolbar holds.
    w.PBT->hide();
    w.setPressed(10, false);
    if (w.pressed(9)) {
        w.PBC->show();
    } else if (w.pressed(6)) {
        w.PBS->show();
    } else {
        w.PBM->show();
        w.VS1->show();
        using multi_panel::pixelsToMm;
        const double top = pixelsToMm(w.Toolbar1->height());
        const double width = w.innerWidth() - pixelsToMm(w.VS1->width());
        const double height = w.innerHeight() - top - pixelsToMm(w.StatusBar1->height());
        w.Picture1->setGeometry(multi_panel::pixelRect({0, top, width, height}));
    }
}
