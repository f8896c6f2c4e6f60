// The controls' object names: each control is named as the window's design names it, an element
// of a control array with its index, as in "PLabT(0)".

#include "single_panel/main_frm_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// A null control is passed over without a sign, so a member that was never created simply ends up
// unnamed.
void name(QObject* control, const char* name) {
    if (control)
        control->setObjectName(QLatin1String(name));
}

// The index in the name is the position in the array, and a null element is skipped without
// renumbering the ones after it. The two arg calls fill the markers in turn: for PLabT and i = 0,
// "%1(%2)" becomes "PLabT(%2)" and then "PLabT(0)". A name must therefore hold no "%" marker of
// its own, or the index would land there too.
template <class Array> void nameArray(const Array& controls, const char* name) {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i])
            controls[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
}

} // namespace

// Must run after the controls exist, those from buildGridControls included: a pointer still null
// here is skipped, and nothing in this function comes back to it.
void MainFrmWindow::nameControls() {
    name(TextEngineryD, "TextEngineryD");
    name(CmbAddr, "CmbAddr");
    name(TextLocation, "TextLocation");
    nameArray(TextSetVC, "TextSetVC");
    name(ToolbarSetVolt, "ToolbarSetVolt");
    name(ToolbarSetCurr, "ToolbarSetCurr");

    name(PictureBack, "PictureBack");
    name(LCD, "LCD");
    name(PD, "PD");
    nameArray(LcdPSetVC, "LcdPSetVC");
    name(ImageOnOff, "ImageOnOff");
    name(LcdOutput, "LcdOutput");
    nameArray(LcdMd, "LcdMd");
    name(LcdTimer, "LcdTimer");
    // A single pointer rather than an array, so its index is written into the name by hand.
    name(Image1_2, "Image1(2)");
    name(ImageLock, "ImageLock");
    name(LcdRemote, "LcdRemote");
    name(ImageConent, "ImageConent");

    name(Tab1, "Tab1");
    name(FGridP, "FGridP");
    name(FGridE, "FGridE");
    name(FGridM, "FGridM");
    name(TextP, "TextP");
    name(TextE, "TextE");
    name(TextM, "TextM");
    // Element 0 is named as well, although showPresetSelectors places and shows the selectors from
    // 1 upwards.
    nameArray(Option1, "Option1");
    nameArray(OutputCK, "OutputCK");
    name(Picture1, "Picture1");
    name(PP, "PP");
    name(P_Light, "P_Light");
    nameArray(Option2, "Option2");
    nameArray(PLabV, "PLabV");
    nameArray(PLabC, "PLabC");
    nameArray(PLabW, "PLabW");
    nameArray(PLabT, "PLabT");
    name(CboAS, "CboAS");
    name(TextUVL, "TextUVL");
    nameArray(OptOutput, "OptOutput");
    name(CmdDefault, "CmdDefault");
    name(CmdOK, "CmdOK");

    name(Picture2, "Picture2");
    name(Toolbar2, "Toolbar2");
    nameArray(CmbTableName, "CmbTableName");
    nameArray(TextTableD, "TextTableD");
    nameArray(TextCycle, "TextCycle");

    name(Picture3, "Picture3");
    name(CmdRunStop, "CmdRunStop");
    name(CmdRS, "CmdRS");
    name(CmdSS, "CmdSS");
    name(CmdCT, "CmdCT");

    name(Picture4, "Picture4");
    nameArray(P4Lable4, "P4Lable4");
    name(CmbVMin, "CmbVMin");
    name(CmbVMax, "CmbVMax");
    name(CmbCMin, "CmbCMin");
    name(CmbCMax, "CmbCMax");
    name(CmbWMin, "CmbWMin");
    name(CmbWMax, "CmbWMax");
    name(CmbTMin, "CmbTMin");
    name(CmbTLen, "CmbTLen");

    nameArray(Label2, "Label2");
    name(StatusBar1, "StatusBar1");
    nameArray(StatusPanels, "StatusBar1.Panels");
}
