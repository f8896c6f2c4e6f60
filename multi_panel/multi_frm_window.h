#pragma once

#include "multi_panel/connect_grid.h"
#include "multi_panel/plot_box.h"
#include "multi_panel/supply_slot.h"
#include "stroke_glyphs/stroke_display.h"

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QToolBar;
namespace multi_panel {
class ConnectGridView;
}

// The controls of the multi-supply window for one opening: created when the panel opens and
// destroyed when it closes. They hold no state of the panel beyond what a control shows; the
// procedures live in MultiFrm. Names are the controls' design names; a control array is a
// std::array indexed as in the design. Geometry is in millimetres (multi_panel/millimetres.h).
class MultiFrmWindow : public QWidget {
    Q_OBJECT
public:
    explicit MultiFrmWindow(QWidget* parent = nullptr);

    // Toolbar1 along the top edge: buttons 1 to 17 (element 0 unused). 1, 5, 8 and 11 are
    // separators; 2-4, 6, 7, 9 and 10 two-state (checkable, flipped before the click is
    // handled); the others push buttons.
    QToolBar* Toolbar1 = nullptr;
    std::array<QAction*, 18> Toolbar1Buttons{};
    QAction* button(int index) const; // null outside 1-17
    bool pressed(int index) const;    // a two-state button is pressed
    void setPressed(int index, bool pressed);
    QComboBox* CmbSample = nullptr;        // sampling period
    QComboBox* CmbTable = nullptr;         // group-log chooser
    std::array<QLineEdit*, 2> TextSetVC{}; // set-points: 0 volts, 1 amperes
    // Captions: 1 height and 2 width (thumbnail-size panel), 4 and 5 beside TextSetVC.
    std::array<QLabel*, 6> Label1{};

    // The client area and the panels it holds, front to back PBC, PBT, PBS, PBM.
    QFrame* Picture1 = nullptr;
    QFrame* PBM = nullptr;     // thumbnail matrix
    QScrollBar* VS1 = nullptr; // its scroll bar, beside Picture1 at the right edge
    QFrame* PBS = nullptr;     // enlarged view
    QFrame* PBC = nullptr;     // connect set-up panel (twips inside)
    QFrame* PBT = nullptr;     // thumbnail-size panel

    // The thumbnails in PBM, one per address: frame, trend plot, digital readout, and three axis
    // labels of each kind per address (element 3i + k belongs to address i).
    std::array<QFrame*, multi_panel::kSlots> TS{};
    std::array<multi_panel::PlotBox*, multi_panel::kSlots> TP{};
    std::array<stroke_glyphs::StrokeDisplay*, multi_panel::kSlots> TD{};
    std::array<QLabel*, 3 * multi_panel::kSlots> LabV{}, LabC{}, LabW{}, LabT{};

    // The enlarged view in PBS: its trend plot and axis labels (index k = 0 at the minimum, 10 at
    // the maximum; LabST(j) j = 0 at the right end, 1 in the middle, 2 at the left end).
    multi_panel::PlotBox* TPS = nullptr;
    std::array<QLabel*, 11> LabSV{}, LabSC{}, LabSW{};
    std::array<QLabel*, 3> LabST{};

    // Connect set-up panel: the grid's contents (shown in FGridMulti), its cell editor, buttons.
    std::shared_ptr<multi_panel::ConnectGrid> connectGrid =
        std::make_shared<multi_panel::ConnectGrid>();
    multi_panel::ConnectGridView* FGridMulti = nullptr;
    QLineEdit* TextP = nullptr;
    QPushButton* CmdAutoScan = nullptr;
    QPushButton* CmdOKConnect = nullptr;

    // Thumbnail-size panel: its tool strip with the 4:3 box and the two buttons.
    QFrame* PTool = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    // The preview area with the preview, the two sliders (plot width and height, mm) and the
    // two values in the tool strip.
    QFrame* PBTB = nullptr;
    QFrame* PT = nullptr;
    QSlider* SliderH = nullptr;
    QSlider* SliderV = nullptr;
    QLabel* LabWidth = nullptr;
    QLabel* LabHeight = nullptr;

    // The axis-range bar along the bottom edge: "All SP", and the eight range boxes with their
    // captions, in the order "V.Min:" to "T.Len:" (multi_panel::AxisCombo).
    QToolBar* Toolbar2 = nullptr;
    QCheckBox* CheckAll = nullptr;
    std::array<QComboBox*, 8> axisCombos{};
    std::array<QLabel*, 8> P4Lable4{};
    QComboBox *CmbVMin = nullptr, *CmbVMax = nullptr, *CmbCMin = nullptr, *CmbCMax = nullptr,
              *CmbWMin = nullptr, *CmbWMax = nullptr, *CmbTMin = nullptr, *CmbTLen = nullptr;

    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 11> StatusPanels{}; // panels 1 to 10 (0 unused)

    // The window's design size.
    QSize sizeHint() const override;

    // The inner size of the window, mm.
    double innerWidth() const;
    double innerHeight() const;

signals:
    // The window's size changed (also when it is first shown); the bars along its edges have
    // followed already.
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar1();
    void buildClientArea();
    void buildThumbnails();
    void buildEnlargedView();      // multi_frm_window_views.cpp
    void buildAxisBar();           // multi_frm_window_views.cpp
    void buildThumbSizeControls(); // multi_frm_window_views.cpp
    void buildConnectPanel();
    void buildThumbSetupPanel();
    void buildBottomBars();
    void placeBars();
};
