// Toolbar1: display modes, views, the two set-up panels and the group-log actions.

#include "multi_panel/multi_frm.h"

#include "multi_panel/multi_frm_window.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QScrollBar>
#include <QToolBar>

#include <initializer_list>

// Buttons 2 to 4 and the pair 6 and 7 are made exclusive here by overwriting their states, while 9
// and 10 each switch a set-up panel on and off.
void MultiFrm::Toolbar1_ButtonClick(int Button) {
    if (!window_)
        return;
    MultiFrmWindow& w = *window_;
    // A two-state button has flipped before this runs; the steps read or overwrite its state.
    switch (Button) {
    case 2:
    case 3:
    case 4:
        // Clicking the button that is already down has just released it; the loop presses it
        // again, so exactly one of the three is down.
        for (int b = 2; b <= 4; ++b)
            w.setPressed(b, b == Button);
        // Buttons 2, 3 and 4 give modes 0, 1 and 2.
        state.DisplayMode = qint16(Button - 2);
        // The layout comes first because the arrangement measures the resized frame of slot 0.
        LayoutThumbnails();
        ArrangeThumbnails();
        // Readouts alone need no plot: the layout draws them.
        if (Button != 2)
            DrawTrendPlots();
        break;
    case 6:
    case 7:
        w.setPressed(6, Button == 6);
        w.setPressed(7, Button == 7);
        ApplyViewMode();
        DrawTrendPlots();
        break;
    case 9:
        if (w.pressed(9)) {
            for (QWidget* panel : std::initializer_list<QWidget*>{w.PBM, w.VS1, w.PBS, w.PBT})
                panel->hide();
            ApplyViewMode();
            FillConnectGrid();
            LayoutConnectPanel();
            // Shown last, so that the panel appears with its grid filled and laid out.
            w.PBC->show();
        } else {
            // The button is already up here, so the view is worked out without the connect panel
            // before the panel's own close handler runs.
            ApplyViewMode();
            CmdOKConnect_Click();
        }
        break;
    case 10:
        if (w.pressed(10)) {
            for (QWidget* panel : std::initializer_list<QWidget*>{w.PBM, w.VS1, w.PBS, w.PBC})
                panel->hide();
            w.Toolbar2->hide();
            ApplyViewMode();
            // With no recordset or no matching row, Check1 keeps the tick it has.
            if (frame_.controlData().RsSys &&
                frame_.controlData().RsSys->findFirst(QStringLiteral("Object"),
                                                      QStringLiteral("Scale43")))
                w.Check1->setChecked(frame_.controlData().RsSys->value(
                                         QStringLiteral("Property")) == QStringLiteral("Y"));
            LayoutThumbSetupPanel();
            w.PBT->show();
        } else {
            w.Toolbar2->setVisible(!w.pressed(9) && !w.pressed(10));
            ApplyViewMode();
            CmdCancel_Click();
        }
        break;
    case 12:
    case 14:
    case 17:
        OutputHandOver(Button);
        break;
    case 13:
        DeleteGroupLog();
        break;
    case 15:
        OpenLogXls();
        DrawTrendPlots();
        break;
    case 16:
        // Back from an opened file to the live view.
        w.button(9)->setEnabled(true);
        w.button(16)->setEnabled(false);
        // The histories are restarted before the redraw and before the timer runs again.
        for (multi_panel::SupplySlot& slot : state.Supply)
            slot.startHistoryAfresh();
        DrawTrendPlots();
        TimerGETD.start();
        CmdOKConnect_Click();
        break;
    default: // separators and indexes outside 2-17
        break;
    }
}
