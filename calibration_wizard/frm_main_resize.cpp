// The window layout: every resize fits the grids, the separator, the editor and statistics
// panels and the status bar to the window's size, and has the test panels arranged.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_layout.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/twips_geometry.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace calibration_wizard {

void FrmMain::Form_Resize() {
    FrmMainWindow* w = window();
    if (!w || w->isMinimized())
        return;
    for (QWidget* hidden : {static_cast<QWidget*>(w->FGridV), static_cast<QWidget*>(w->FGridC),
                            static_cast<QWidget*>(w->PB[1]), static_cast<QWidget*>(w->PB[0]),
                            static_cast<QWidget*>(w->PVV), static_cast<QWidget*>(w->PCV)})
        hidden->hide();

    ResizeInput in;
    in.window = w->outerTwips();
    in.FGridV = twipsGeometry(w->FGridV);
    in.statusBarHeight = twipsGeometry(w->StatusBar1).height();
    in.PB0 = twipsGeometry(w->PB[0]);
    in.PEEP = twipsGeometry(w->PEEP);
    in.Grid1 = twipsGeometry(w->Grid1);
    in.Frame2 = twipsGeometry(w->Frame2);
    in.FGrid3 = twipsGeometry(w->FGrid3);
    in.CmdWrite = twipsGeometry(w->CmdWrite);
    const ResizeLayout l = resizeLayout(in);

    setTwipsHeight(w->FGridV, l.gridHeight);
    setTwipsHeight(w->FGridC, l.gridHeight);
    ArrangeTestPanels();
    w = window(); // the arrangement may run anything; the window must still be there
    if (!w)
        return;
    for (QFrame* line : w->Line1) {
        QRectF r = twipsGeometry(line);
        r.setRight(l.line1Right);
        setTwipsGeometry(line, r);
    }
    if (l.peepMoved)
        setTwipsGeometry(w->PEEP, l.PEEP);
    if (l.Grid1)
        setTwipsGeometry(w->Grid1, *l.Grid1);
    setTwipsGeometry(w->Frame3, l.Frame3);
    setTwipsGeometry(w->FGrid3, l.FGrid3);
    setTwipsTop(w->Command3, l.Command3Top);
    setTwipsTop(w->LBTotal, l.LBTotalTop);
    for (QPushButton* button : {w->CmdWrite, w->CmdRead, w->CmdClear})
        setTwipsLeft(button, l.editorButtonsLeft);
    w->StatusBar1->show();
    w->setBusyCursor(false);
}

} // namespace calibration_wizard
