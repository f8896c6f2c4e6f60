/*
 * Gives the tests typed pointers to the controls of the panel's open window. The constructor asks
 * the panel for its window once, then looks up each control under it by object name, through small
 * helpers that pass the form on to the shared test lookup. The contents of the three program grids
 * do not come from the widgets but from the panel itself, as references, so a test that changes
 * them works on the panel's own data and has to call showGrid to see it on screen.
 */
#include "panel_controls.h"

#include "tests/support/named_controls.h"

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
#include <QToolBar>
#include <QToolButton>

namespace {

// Takes the form as a pointer, as the constructor holds it, while the shared lookup wants a
// reference; the form must therefore not be null.
template <class T> T* find(const QWidget* form, const QString& name) {
    return test_support::findNamed<T>(*form, name);
}

// N cannot be deduced from the arguments, so the caller names it. It must equal the size of the
// member being filled, or the initialiser does not compile.
template <class T, std::size_t N>
std::array<T*, N> findArray(const QWidget* form, const char* name) {
    return test_support::findNamedArray<T, N>(*form, name);
}

// Toolbar2's buttons 1 to 5, named "Toolbar2_1" to "Toolbar2_5".
std::array<QAction*, 6> toolbarButtons(const QWidget* form) {
    // The braces set the slots to null, and slot 0 stays so: the index is the button's own number,
    // with "Toolbar2_5" in slot 5.
    std::array<QAction*, 6> buttons{};
    for (std::size_t i = 1; i < buttons.size(); ++i)
        buttons[i] = find<QAction>(form, QStringLiteral("Toolbar2_%1").arg(i));
    return buttons;
}

} // namespace

// Members are initialised in the order of their declaration, so form must stay declared ahead of
// the controls, whose lookups read it. The pointers are taken once and not refreshed; after the
// window was closed and opened again, make a new PanelControls. Two object names differ from their
// members because they are not valid C++ names: "Image1(2)" for Image1_2 and "StatusBar1.Panels"
// for StatusPanels.
PanelControls::PanelControls(MainFrm& panel)
    : panel(panel), form(panel.openWindow()), TextEngineryD(find<QLineEdit>(form, "TextEngineryD")),
      CmbAddr(find<QComboBox>(form, "CmbAddr")),
      TextLocation(find<QLineEdit>(form, "TextLocation")),
      TextSetVC(findArray<QLineEdit, 2>(form, "TextSetVC")),
      ToolbarSetVolt(find<QToolButton>(form, "ToolbarSetVolt")),
      ToolbarSetCurr(find<QToolButton>(form, "ToolbarSetCurr")),
      PictureBack(find<QFrame>(form, "PictureBack")), LCD(find<QFrame>(form, "LCD")),
      PD(find<stroke_glyphs::StrokeDisplay>(form, "PD")),
      LcdPSetVC(findArray<stroke_glyphs::StrokeDisplay, 2>(form, "LcdPSetVC")),
      ImageOnOff(find<QLabel>(form, "ImageOnOff")), LcdOutput(find<QLabel>(form, "LcdOutput")),
      LcdMd(findArray<QLabel, 2>(form, "LcdMd")), LcdTimer(find<QLabel>(form, "LcdTimer")),
      Image1_2(find<QLabel>(form, "Image1(2)")), ImageLock(find<QLabel>(form, "ImageLock")),
      LcdRemote(find<QLabel>(form, "LcdRemote")), ImageConent(find<QLabel>(form, "ImageConent")),
      Tab1(find<QTabWidget>(form, "Tab1")),
      FGridP(find<program_tables::ProgramGridView>(form, "FGridP")),
      FGridE(find<program_tables::ProgramGridView>(form, "FGridE")),
      FGridM(find<program_tables::ProgramGridView>(form, "FGridM")),
      TextP(find<program_tables::CellEditorBox>(form, "TextP")),
      TextE(find<program_tables::CellEditorBox>(form, "TextE")),
      TextM(find<program_tables::CellEditorBox>(form, "TextM")),
      Option1(findArray<QRadioButton, 10>(form, "Option1")),
      OutputCK(findArray<QCheckBox, 21>(form, "OutputCK")),
      Picture1(find<QFrame>(form, "Picture1")),
      PP(find<program_tables::TrendChartView>(form, "PP")), P_Light(find<QLabel>(form, "P_Light")),
      Option2(findArray<QRadioButton, 2>(form, "Option2")),
      PLabV(findArray<QLabel, 3>(form, "PLabV")), PLabC(findArray<QLabel, 3>(form, "PLabC")),
      PLabW(findArray<QLabel, 3>(form, "PLabW")), PLabT(findArray<QLabel, 3>(form, "PLabT")),
      CboAS(find<QComboBox>(form, "CboAS")), TextUVL(find<QLineEdit>(form, "TextUVL")),
      OptOutput(findArray<QRadioButton, 2>(form, "OptOutput")),
      CmdDefault(find<QPushButton>(form, "CmdDefault")), CmdOK(find<QPushButton>(form, "CmdOK")),
      Picture2(find<QFrame>(form, "Picture2")), Toolbar2(find<QToolBar>(form, "Toolbar2")),
      Toolbar2Buttons(toolbarButtons(form)),
      CmbTableName(findArray<QComboBox, 4>(form, "CmbTableName")),
      TextTableD(findArray<QLineEdit, 4>(form, "TextTableD")),
      TextCycle(findArray<QLineEdit, 2>(form, "TextCycle")),
      Picture3(find<QFrame>(form, "Picture3")), CmdRunStop(find<QPushButton>(form, "CmdRunStop")),
      CmdRS(find<QPushButton>(form, "CmdRS")), CmdSS(find<QPushButton>(form, "CmdSS")),
      CmdCT(find<QPushButton>(form, "CmdCT")), Picture4(find<QFrame>(form, "Picture4")),
      P4Lable4(findArray<QLabel, 8>(form, "P4Lable4")), CmbVMin(find<QComboBox>(form, "CmbVMin")),
      CmbVMax(find<QComboBox>(form, "CmbVMax")), CmbCMin(find<QComboBox>(form, "CmbCMin")),
      CmbCMax(find<QComboBox>(form, "CmbCMax")), CmbWMin(find<QComboBox>(form, "CmbWMin")),
      CmbWMax(find<QComboBox>(form, "CmbWMax")), CmbTMin(find<QComboBox>(form, "CmbTMin")),
      CmbTLen(find<QComboBox>(form, "CmbTLen")), Label2(findArray<QLabel, 16>(form, "Label2")),
      StatusBar1(find<QStatusBar>(form, "StatusBar1")),
      StatusPanels(findArray<QLabel, 8>(form, "StatusBar1.Panels")),
      gridP(panel.tableGrid(program_tables::GridKind::Program)),
      gridE(panel.tableGrid(program_tables::GridKind::External)),
      gridM(panel.tableGrid(program_tables::GridKind::Preset)) {}
