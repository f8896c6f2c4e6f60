#pragma once

#include "calibration_wizard/instruction_screens.h"

#include <QString>

#include <vector>

// The controls that the recalibration window's waiting procedures read and set, one interface
// per concern. FrmMainWindow implements them over its widgets; tests may implement them with a
// script. A procedure asks FrmMain::view() again after every wait: it is null once the window
// is closing or gone, and then the procedure touches nothing.
namespace calibration_wizard {

// The test header fields TxtH(0) to TxtH(4).
class HeaderView {
public:
    virtual ~HeaderView() = default;
    virtual QString headerText(int box) const = 0;
    // Writing a box that changes its text runs FrmMain::TxtH_Change, as typing does.
    virtual void setHeaderText(int box, const QString& text) = 0;
};

// The two port lists and the spot-count list.
class PortListView {
public:
    virtual ~PortListView() = default;
    virtual int commPortIndex() const = 0; // CmbCommPort: entry 0-3 is COM1-COM4, -1 none
    virtual int eqPortIndex() const = 0;   // CmbEqPort
    // Selects an entry without running its handler; the caller runs it.
    virtual void selectCommPort(int index) = 0;
    virtual void selectEqPort(int index) = 0;
    virtual void setPortListsEnabled(bool enabled) = 0;
    virtual void selectSpotCount(int index) = 0; // CmbSpots, without its handler
    // CmbSpots usable as far as supply procedures go (stored-test browsing disables it too).
    virtual void setSpotListEnabled(bool enabled) = 0;
    virtual int spotCount() const = 0; // the number CmbSpots shows; 0 for none
};

// Identification: the model list, the current chart's limit boxes, the mode-3 instruction panel
// and wizard button, the status bar and the window caption.
class IdentificationView {
public:
    virtual ~IdentificationView() = default;
    virtual void showModelIndex(int index) = 0; // CmbModel, without its handler
    virtual void setCurrentLimitTexts(const QString& upper, const QString& lower) = 0; // LC
    virtual double instructionPanelWidth() const = 0;                                  // PC, twips
    virtual double instructionTextWidth(const QString& text, TextStyle style) const = 0;
    virtual void showInstructions(const std::vector<PanelLine>& lines) = 0; // PC cleared first
    virtual void setWizardCaption(const QString& caption) = 0;              // Command1(1)
    virtual void setStatusPanel(int panel, const QString& text) = 0;        // StatusBar1, 1 or 2
    virtual void setWindowCaption(const QString& caption) = 0;
    // The arrow with hourglass while true, the default pointer after.
    virtual void setBusyCursor(bool busy) = 0;
};

// A step mark's picture: Image1(0) a tick, Image1(1) a cross, Image1(2) an hourglass.
enum class StepPicture { Tick = 0, Cross = 1, Hourglass = 2 };

// The wizard: its two buttons, the step marks ImgPro(0..2), the check boxes the steps read, the
// progress bar and whether the deviation charts are on screen.
class WizardView {
public:
    virtual ~WizardView() = default;
    virtual QString wizardCaption() const = 0; // Command1(1)
    virtual void setWizardEnabled(bool enabled) = 0;
    virtual void focusWizardButton() = 0;
    virtual void setBackEnabled(bool enabled) = 0; // Command1(0)
    virtual bool stepMarkVisible(int step) const = 0;
    virtual void showStepMark(int step, bool visible) = 0;
    virtual void setStepMarkPicture(int step, StepPicture picture) = 0;
    virtual bool onlyReadChecked() const = 0; // CekOnlyRead
    virtual bool niceCalChecked() const = 0;  // CekSmallCal: the fine correction
    virtual int progressValue() const = 0;    // ProgressBar1
    virtual int progressMaximum() const = 0;
    virtual void setProgressValue(int value) = 0; // held within 0 and the maximum
    virtual void setProgressMaximum(int maximum) = 0;
    // ProgressBar1 with its label Label4(4) "Progress".
    virtual void setProgressVisible(bool visible) = 0;
    virtual bool chartsVisible() const = 0; // PB(0) or PB(1)
};

// Which of the two test grids (FGridV, FGridC) and their charts.
enum class TestQuantity { Voltage, Current };

// What the verification and the report show of the test area and ask of the window: the grids,
// the chart boxes PVV and PCV, the spot count as shown, the browsing check box, the header boxes'
// focus and the status bar's passing messages.
class ResultsView {
public:
    virtual ~ResultsView() = default;
    virtual void setTestGridVisible(TestQuantity grid, bool visible) = 0;
    // FGridC's left edge lies left of the left edges of both chart panels PB(0) and PB(1): no
    // enlarged chart covers the grids.
    virtual bool testGridsLeftOfChartPanels() const = 0;
    // Both grids and both chart boxes on screen, the window maximised.
    virtual void showResultsMaximised() = 0;
    virtual QString spotCountText() const = 0;   // CmbSpots as shown
    virtual bool browsingStoredTest() const = 0; // Check_SNs
    virtual void focusHeaderBox(int box) = 0;    // TxtH(box)
    // A message in the status bar that goes after `milliseconds`.
    virtual void showPassingStatus(const QString& text, int milliseconds) = 0;
};

class FrmMainView : public HeaderView,
                    public PortListView,
                    public IdentificationView,
                    public WizardView,
                    public ResultsView {};

} // namespace calibration_wizard
