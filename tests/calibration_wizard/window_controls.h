/*
 * Looks up the controls of a window by objectName while it is being constructed, then serves as a
 * plain set of public pointers to them. The constructor hands each member and its name to one of
 * two private find overloads, which take the widget class, and for an array the number of
 * elements, from the member's own type. Both end in named, which searches below the window's
 * widget through test_support::namedControl. The pointers are not owned and are not looked up
 * again, so they hold only as long as the window keeps those same widgets alive.
 */
#pragma once

#include "calibration_wizard/instruction_panel.h"
#include "tests/support/named_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QWidget>

#include <array>

namespace trimwell_test {

// The recalibration window's controls as a test reaches them: found by their objectNames
// ("TxtH(0)" for an array's member) and held under the same names, so a test reads and presses
// what a person sees without the window's own declarations. A control that is missing fails the
// test that looked for it.
struct WindowControls {
    // The member and the string must be kept in step by hand: the member gives the type to look
    // for, the string gives the objectName. A new control needs both a field below and a line
    // here; with the field alone it stays nullptr and a test crashes on first use instead of
    // reporting a missing control.
    explicit WindowControls(QWidget& window) : widget(window) {
        find(LabelVC, "LabelVC");
        find(CmbSpots, "CmbSpots");
        find(LabelPort, "LabelPort");
        find(CmbCommPort, "CmbCommPort");
        find(CmbEqPort, "CmbEqPort");
        find(CekEEP, "CekEEP");
        find(CekReport, "CekReport");
        find(CmdPrint, "CmdPrint");
        find(Picture_SNs, "Picture_SNs");
        find(Check_SNs, "Check_SNs");
        find(Cmb_SNs, "Cmb_SNs");
        find(Picture1, "Picture1");
        find(Line1, "Line1");
        find(LineS, "LineS");
        find(Frame2, "Frame2");
        find(Command1, "Command1");
        find(CekOnlyRead, "CekOnlyRead");
        find(CekSmallCal, "CekSmallCal");
        find(Frame1, "Frame1");
        find(ImgPro, "ImgPro");
        find(LabPro, "LabPro");
        find(Image1, "Image1");
        find(ProgressBar1, "ProgressBar1");
        find(Label4, "Label4");
        find(Frame4, "Frame4");
        // An array member picks the second find overload, so this one line looks up five line
        // edits, TxtH(0) to TxtH(4).
        find(TxtH, "TxtH");
        find(Label2, "Label2");
        find(Label3, "Label3");
        find(CmbModel, "CmbModel");
        find(CmdReadSN, "CmdReadSN");
        find(PC, "PC");
        find(FGridV, "FGridV");
        find(FGridC, "FGridC");
        find(PB, "PB");
        find(PVV, "PVV");
        find(PCV, "PCV");
        find(LV, "LV");
        find(LC, "LC");
        find(LVA, "LVA");
        find(LCA, "LCA");
        find(LVT, "LVT");
        find(LCT, "LCT");
        find(Frame3, "Frame3");
        find(Label6, "Label6");
        find(Label5, "Label5");
        find(Cmb3, "Cmb3");
        find(TxtDate, "TxtDate");
        find(Cmd3, "Cmd3");
        find(FGrid3, "FGrid3");
        find(Command3, "Command3");
        find(LBTotal, "LBTotal");
        find(PEEP, "PEEP");
        find(Grid1, "Grid1");
        find(CmdRead, "CmdRead");
        find(CmdWrite, "CmdWrite");
        find(CmdClear, "CmdClear");
        find(Frame5, "Frame5");
        find(Text1, "Text1");
        find(Label1, "Label1");
        find(CmdWrite_a_R, "CmdWrite_a_R");
        find(StatusBar1, "StatusBar1");
        // The panels are numbered from 1, while the array overload of find starts at element 0, so
        // they are looked up one by one under their full names.
        StatusPanels[1] = named<QLabel>("StatusBar1.Panels(1)");
        StatusPanels[2] = named<QLabel>("StatusBar1.Panels(2)");
    }

    // A reference, bound before the constructor body runs, because each lookup there goes through
    // it. It also means that a WindowControls cannot be assigned to another window later; a test
    // builds a new one instead.
    QWidget& widget;
    // Where a test hands the window on (a screenshot, a check of its looks).
    operator QWidget&() const { return widget; }

    QLabel* LabelVC = nullptr;
    QComboBox* CmbSpots = nullptr;
    // The array's size is the number of elements that find looks up: 2 asks for LabelPort(0) and
    // LabelPort(1). A larger size asks for an element the window may not have, a smaller one
    // leaves controls unchecked.
    std::array<QLabel*, 2> LabelPort{};
    QComboBox* CmbCommPort = nullptr;
    QComboBox* CmbEqPort = nullptr;
    QCheckBox* CekEEP = nullptr;
    QCheckBox* CekReport = nullptr;
    QPushButton* CmdPrint = nullptr;
    QFrame* Picture_SNs = nullptr;
    QCheckBox* Check_SNs = nullptr;
    QComboBox* Cmb_SNs = nullptr;
    QFrame* Picture1 = nullptr;
    std::array<QFrame*, 2> Line1{};
    QFrame* LineS = nullptr;

    QGroupBox* Frame2 = nullptr;
    // Element 1 is the wizard button that pressWizard clicks. Its caption tells the state of the
    // walk: START, WAIT..., NEXT, CLOSE or REFRESH.
    std::array<QPushButton*, 2> Command1{};
    QCheckBox* CekOnlyRead = nullptr;
    QCheckBox* CekSmallCal = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 3> ImgPro{};
    std::array<QLabel*, 3> LabPro{};
    std::array<QLabel*, 3> Image1{};
    QProgressBar* ProgressBar1 = nullptr;
    std::array<QLabel*, 5> Label4{};

    QGroupBox* Frame4 = nullptr;
    std::array<QLineEdit*, 5> TxtH{};
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CmbModel = nullptr;
    QPushButton* CmdReadSN = nullptr;

    // Its lines() give text, place and style of what the panel shows, which panelTexts and the
    // screen checks read instead of pixels.
    calibration_wizard::InstructionPanel* PC = nullptr;

    QTableWidget* FGridV = nullptr;
    QTableWidget* FGridC = nullptr;
    std::array<QFrame*, 2> PB{};
    QFrame* PVV = nullptr;
    QFrame* PCV = nullptr;
    std::array<QLineEdit*, 2> LV{};
    std::array<QLineEdit*, 2> LC{};
    QLabel* LVA = nullptr;
    QLabel* LCA = nullptr;
    std::array<QLabel*, 2> LVT{};
    std::array<QLabel*, 2> LCT{};

    QGroupBox* Frame3 = nullptr;
    QLabel* Label6 = nullptr;
    std::array<QLabel*, 3> Label5{};
    std::array<QComboBox*, 2> Cmb3{};
    std::array<QLineEdit*, 2> TxtDate{};
    QPushButton* Cmd3 = nullptr;
    QTableWidget* FGrid3 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* LBTotal = nullptr;

    QFrame* PEEP = nullptr;
    QTableWidget* Grid1 = nullptr;
    QPushButton* CmdRead = nullptr;
    QPushButton* CmdWrite = nullptr;
    QPushButton* CmdClear = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QLineEdit*, 6> Text1{};
    std::array<QLabel*, 6> Label1{};
    QPushButton* CmdWrite_a_R = nullptr;

    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{}; // panels 1 and 2; 0 is not used

private:
    // W cannot be deduced from the name, so callers spell it out. The function can be const and
    // still return a pointer to a mutable widget, since the constness of this object does not
    // reach through the reference.
    template <class W> W* named(const QString& name) const {
        return test_support::namedControl<W>(widget, name);
    }
    // The pointer is taken by reference for two reasons: W is deduced from it, and the result is
    // stored straight into the member.
    template <class W> void find(W*& control, const char* name) {
        control = named<W>(QString::fromLatin1(name));
    }
    // Chosen for arrays, because a std::array cannot bind to the W*& of the other overload. N
    // comes from the member's type, so the loop and the field cannot disagree about the count.
    template <class W, std::size_t N> void find(std::array<W*, N>& controls, const char* name) {
        for (std::size_t i = 0; i < N; ++i)
            controls[i] = named<W>(test_support::elementName(name, int(i)));
    }
};

} // namespace trimwell_test
