// The connect set-up panel.

#include "multi_panel/multi_frm.h"

#include <QAction>
#include <QFrame>
#include <QScrollBar>

void MultiFrm::FillConnectGrid() {
    // The grid keeps its rows for now.
}

void MultiFrm::PaintConnectGrid() {
    // The rows are not coloured yet.
}

void MultiFrm::LayoutConnectPanel() {
    // The panel keeps its design layout for now.
}

void MultiFrm::CmdOKConnect_Click() {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // Closes the panel and returns to the view the toolbar shows; the marks are not applied yet.
    w.PBC->hide();
    w.setPressed(9, false);
    if (w.pressed(10)) {
        w.PBT->show();
    } else if (w.pressed(6)) {
        w.PBS->show();
    } else {
        w.PBM->show();
        w.VS1->show();
    }
}
