#pragma once

// The controls of the single-supply panel's open window as the tests reach them: found by their
// object names (the design names), with the program grids' contents through the form.

#include "program_tables/cell_editor_box.h"
#include "program_tables/program_grid_view.h"
#include "program_tables/trend_chart_view.h"
#include "single_panel/main_frm.h"
#include "stroke_glyphs/stroke_display.h"

#include <QString>

#include <array>
#include <cstddef>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QAction;

struct PanelControls {
    // The panel must be open.
    explicit PanelControls(MainFrm& panel);

    MainFrm& panel;
    QWidget* form; // the window itself

    QLineEdit* TextEngineryD;
    QComboBox* CmbAddr;
    QLineEdit* TextLocation;
    std::array<QLineEdit*, 2> TextSetVC;
    QToolButton* ToolbarSetVolt;
    QToolButton* ToolbarSetCurr;

    QFrame* PictureBack;
    QFrame* LCD;
    stroke_glyphs::StrokeDisplay* PD;
    std::array<stroke_glyphs::StrokeDisplay*, 2> LcdPSetVC;
    QLabel* ImageOnOff;
    QLabel* LcdOutput;
    std::array<QLabel*, 2> LcdMd;
    QLabel* LcdTimer;
    QLabel* Image1_2;
    QLabel* ImageLock;
    QLabel* LcdRemote;
    QLabel* ImageConent;

    QTabWidget* Tab1;
    program_tables::ProgramGridView* FGridP;
    program_tables::ProgramGridView* FGridE;
    program_tables::ProgramGridView* FGridM;
    program_tables::CellEditorBox* TextP;
    program_tables::CellEditorBox* TextE;
    program_tables::CellEditorBox* TextM;
    std::array<QRadioButton*, 10> Option1;
    std::array<QCheckBox*, 21> OutputCK;
    QFrame* Picture1;
    program_tables::TrendChartView* PP;
    QLabel* P_Light;
    std::array<QRadioButton*, 2> Option2;
    std::array<QLabel*, 3> PLabV, PLabC, PLabW, PLabT;
    QComboBox* CboAS;
    QLineEdit* TextUVL;
    std::array<QRadioButton*, 2> OptOutput;
    QPushButton* CmdDefault;
    QPushButton* CmdOK;

    QFrame* Picture2;
    QToolBar* Toolbar2;
    std::array<QAction*, 6> Toolbar2Buttons; // 1 to 5
    std::array<QComboBox*, 4> CmbTableName;
    std::array<QLineEdit*, 4> TextTableD;
    std::array<QLineEdit*, 2> TextCycle;

    QFrame* Picture3;
    QPushButton* CmdRunStop;
    QPushButton* CmdRS;
    QPushButton* CmdSS;
    QPushButton* CmdCT;

    QFrame* Picture4;
    std::array<QLabel*, 8> P4Lable4;
    QComboBox* CmbVMin;
    QComboBox* CmbVMax;
    QComboBox* CmbCMin;
    QComboBox* CmbCMax;
    QComboBox* CmbWMin;
    QComboBox* CmbWMax;
    QComboBox* CmbTMin;
    QComboBox* CmbTLen;
    std::array<QComboBox*, 8> axisBoxes() const {
        return {CmbVMin, CmbVMax, CmbCMin, CmbCMax, CmbWMin, CmbWMax, CmbTMin, CmbTLen};
    }

    std::array<QLabel*, 16> Label2;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 8> StatusPanels; // 1 to 7

    // The contents of the three program grids.
    program_tables::ProgramGrid& gridP;
    program_tables::ProgramGrid& gridE;
    program_tables::ProgramGrid& gridM;
    // Puts a grid's contents on show after a test changed them.
    void showGrid(const program_tables::ProgramGrid& grid) { panel.showGrid(grid.kind()); }
};
