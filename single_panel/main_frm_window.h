#pragma once

#include "program_tables/cell_editor_box.h"
#include "program_tables/program_grid.h"
#include "program_tables/program_grid_view.h"
#include "program_tables/trend_chart_view.h"
#include "single_panel/connect_rules.h"
#include "stroke_glyphs/stroke_display.h"

#include <QWidget>

#include <array>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QResizeEvent;
class QToolBar;
class QToolButton;
class QAction;

// The controls of the single-supply window for one opening: created when the panel opens and
// destroyed when it closes. They hold no state of the panel beyond what a control shows; the
// procedures live in MainFrm. Names are the controls' design names; an array of controls is a
// std::array indexed as in the design.
class MainFrmWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainFrmWindow(QWidget* parent = nullptr);

    // Identity, address and set values (top left).
    QLabel* DescriptionCaption = nullptr;
    QLineEdit* TextEngineryD = nullptr;
    QComboBox* CmbAddr = nullptr; // "00" to "31", choice only
    QLineEdit* TextLocation = nullptr;
    std::array<QLineEdit*, 2> TextSetVC{}; // 0 set voltage, 1 set current
    QToolButton* ToolbarSetVolt = nullptr; // the Set button of TextSetVC(0)
    QToolButton* ToolbarSetCurr = nullptr; // the Set button of TextSetVC(1)

    // PC front panel.
    QFrame* PictureBack = nullptr;
    QFrame* LCD = nullptr;                      // the display area
    stroke_glyphs::StrokeDisplay* PD = nullptr; // readout: volts, amperes, power or line 3
    std::array<stroke_glyphs::StrokeDisplay*, 2> LcdPSetVC{}; // set-value displays
    QLabel* ImageOnOff = nullptr;                             // output switch picture
    QLabel* LcdOutput = nullptr;                              // its caption
    std::array<QLabel*, 2> LcdMd{};                           // 0 "I - const", 1 "V - const"
    QLabel* LcdTimer = nullptr;                               // the supply's program timer
    QLabel* Image1_2 = nullptr;    // Image1(2): shown while no Internal Timed Program runs
    QLabel* ImageLock = nullptr;   // remote-mode picture
    QLabel* LcdRemote = nullptr;   // "REMOTE"
    QLabel* ImageConent = nullptr; // connection picture

    // Pages.
    QTabWidget* Tab1 = nullptr;
    program_tables::ProgramGridView* FGridP = nullptr;
    program_tables::ProgramGridView* FGridE = nullptr;
    program_tables::ProgramGridView* FGridM = nullptr;
    program_tables::CellEditorBox* TextP = nullptr; // cell editors of the three grids
    program_tables::CellEditorBox* TextE = nullptr;
    program_tables::CellEditorBox* TextM = nullptr;
    std::array<QRadioButton*, 10> Option1{}; // preset selectors 1 to 9; 0 is never shown
    std::array<QCheckBox*, 21> OutputCK{};   // step output boxes 1 to 20; 0 the hidden template
    QFrame* Picture1 = nullptr;              // chart panel
    program_tables::TrendChartView* PP = nullptr; // trend chart
    QLabel* P_Light = nullptr;                    // sampling lamp
    std::array<QRadioButton*, 2> Option2{};       // "Now", "Log"
    std::array<QLabel*, 3> PLabV{}, PLabC{}, PLabW{}, PLabT{};
    QComboBox* CboAS = nullptr; // sampling time
    QLineEdit* TextUVL = nullptr;
    std::array<QRadioButton*, 2> OptOutput{}; // output at power-on: 0 "ON", 1 "OFF"
    QPushButton* CmdDefault = nullptr;
    QPushButton* CmdOK = nullptr;

    // Table panel.
    QFrame* Picture2 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    std::array<QAction*, 6> Toolbar2Buttons{}; // 1 save, 2 export, 3 import, 4 delete, 5 print
    std::array<QComboBox*, 4> CmbTableName{};
    std::array<QLineEdit*, 4> TextTableD{};
    std::array<QLineEdit*, 2> TextCycle{};

    // Button strip.
    QFrame* Picture3 = nullptr;
    QPushButton* CmdRunStop = nullptr;
    QPushButton* CmdRS = nullptr; // "Read Fro PS"
    QPushButton* CmdSS = nullptr; // "Save To PS"
    QPushButton* CmdCT = nullptr; // "Clear Table"

    // Chart-range strip.
    QFrame* Picture4 = nullptr;
    std::array<QLabel*, 8> P4Lable4{};
    QComboBox* CmbVMin = nullptr;
    QComboBox* CmbVMax = nullptr;
    QComboBox* CmbCMin = nullptr;
    QComboBox* CmbCMax = nullptr;
    QComboBox* CmbWMin = nullptr;
    QComboBox* CmbWMax = nullptr;
    QComboBox* CmbTMin = nullptr;
    QComboBox* CmbTLen = nullptr;
    std::array<QComboBox*, 8> axisBoxes() const {
        return {CmbVMin, CmbVMax, CmbCMin, CmbCMax, CmbWMin, CmbWMax, CmbTMin, CmbTLen};
    }

    std::array<QLabel*, 16> Label2{}; // captions
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 8> StatusPanels{}; // panels 1 to 7 (0 unused)
    QLabel* statusPanel(single_panel::StatusPanel panel) const {
        return StatusPanels[std::size_t(panel)];
    }

    // The contents of the three program grids, shown in FGridP, FGridE and FGridM.
    program_tables::ProgramGrid gridP{program_tables::GridKind::Program};
    program_tables::ProgramGrid gridE{program_tables::GridKind::External};
    program_tables::ProgramGrid gridM{program_tables::GridKind::Preset};

    // Enables or disables several controls at once.
    static void enableControls(std::initializer_list<QWidget*> controls, bool enabled);

    // Puts a grid's contents into its table widget; the preset grid's selectors stand beside
    // the presets it holds.
    void showGrid(const program_tables::ProgramGrid& grid, program_tables::ProgramGridView* view);
    void showPresetSelectors();

private:
    void buildTopFields();
    void buildFrontPanel();
    void buildPages();
    void buildGridControls(); // editors, selectors and output boxes beside the grids
    void buildTablePanel();
    void buildStrips();
    void nameControls(); // each control's objectName is its design name
    void useDesignFont();
    void applyLooks(); // tabs, label alignments, status bar
    void dockStatusBar();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
