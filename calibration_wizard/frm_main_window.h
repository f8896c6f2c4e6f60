#pragma once

#include "calibration_wizard/frm_main_view.h"
#include "calibration_wizard/instruction_panel.h"
#include "calibration_wizard/test_area_view.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace calibration_wizard {

class FrmMain;

// The controls of the recalibration window, each at its design place with its design name as
// objectName (arrays as "TxtH(0)"). The window holds no state of FrmMain beyond what a control
// shows; FrmMain carries out the procedures. Names are the controls' design names; an array of
// controls is a std::array indexed as in the design.
class FrmMainWindow : public QWidget, public FrmMainView, public TestAreaView {
    Q_OBJECT
public:
    explicit FrmMainWindow(FrmMain& frm, QWidget* parent = nullptr);
    ~FrmMainWindow() override;

    // Top row.
    QLabel* LabelVC = nullptr; // "Test Spots"
    QComboBox* CmbSpots = nullptr;
    std::array<QLabel*, 2> LabelPort{}; // "DUT", "Equipment"
    QComboBox* CmbCommPort = nullptr;   // supply port, "COM1" to "COM4"
    QComboBox* CmbEqPort = nullptr;     // meter port
    QCheckBox* CekEEP = nullptr;
    QCheckBox* CekReport = nullptr;
    QPushButton* CmdPrint = nullptr;
    QFrame* Picture_SNs = nullptr;
    QCheckBox* Check_SNs = nullptr;
    QComboBox* Cmb_SNs = nullptr;
    QFrame* Picture1 = nullptr; // takes the focus only
    std::array<QFrame*, 2> Line1{};
    QFrame* LineS = nullptr;

    // Wizard frame.
    QGroupBox* Frame2 = nullptr;
    std::array<QPushButton*, 2> Command1{}; // 0 "Back  <", 1 "Next   >"
    QCheckBox* CekOnlyRead = nullptr;
    QCheckBox* CekSmallCal = nullptr;
    QGroupBox* Frame1 = nullptr;     // "Process "
    std::array<QLabel*, 3> ImgPro{}; // step marks
    std::array<QLabel*, 3> LabPro{}; // "Base", "Volt.", "Curr."
    std::array<QLabel*, 3> Image1{}; // hidden picture sources: tick, cross, hourglass
    QProgressBar* ProgressBar1 = nullptr;
    std::array<QLabel*, 5> Label4{}; // 0-3 header captions in Frame4, 4 "Progress"

    // Test header frame.
    QGroupBox* Frame4 = nullptr;
    std::array<QLineEdit*, 5> TxtH{};
    QLabel* Label2 = nullptr; // "Max Output V & I"
    QLabel* Label3 = nullptr; // "SN"
    QComboBox* CmbModel = nullptr;
    QPushButton* CmdReadSN = nullptr; // "..."

    InstructionPanel* PC = nullptr;

    // Test grids and deviation charts.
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

    // Statistics panel.
    QGroupBox* Frame3 = nullptr;
    QLabel* Label6 = nullptr;        // "TEST REPORT"
    std::array<QLabel*, 3> Label5{}; // captions "Client Model", "Tested By", "Test Date For"
    std::array<QComboBox*, 2> Cmb3{};
    std::array<QLineEdit*, 2> TxtDate{};
    QPushButton* Cmd3 = nullptr; // "OK"
    QTableWidget* FGrid3 = nullptr;
    QPushButton* Command3 = nullptr; // the raised panel behind the summary line
    QLabel* LBTotal = nullptr;

    // EEPROM editor panel.
    QFrame* PEEP = nullptr;
    QTableWidget* Grid1 = nullptr;
    QPushButton* CmdRead = nullptr;
    QPushButton* CmdWrite = nullptr;
    QPushButton* CmdClear = nullptr;
    QGroupBox* Frame5 = nullptr; // "Single Row Handle"
    std::array<QLineEdit*, 6> Text1{};
    std::array<QLabel*, 6> Label1{}; // "Add", "ED1" to "ED4", "+"
    QPushButton* CmdWrite_a_R = nullptr;

    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> StatusPanels{}; // panels 1 and 2; 0 is not used

    // The outer size in twips: the client area plus the designed border and caption.
    QSizeF outerTwips() const override;
    // Sets the outer size in twips.
    void resizeOuterTwips(QSizeF outer);

    // HeaderView.
    QString headerText(int box) const override;
    void setHeaderText(int box, const QString& text) override;
    // PortListView.
    int commPortIndex() const override;
    int eqPortIndex() const override;
    void selectCommPort(int index) override;
    void selectEqPort(int index) override;
    void setPortListsEnabled(bool enabled) override;
    void setSpotListEnabled(bool enabled) override;
    void selectSpotCount(int index) override;
    int spotCount() const override;
    // IdentificationView.
    void showModelIndex(int index) override;
    void setCurrentLimitTexts(const QString& upper, const QString& lower) override;
    double instructionPanelWidth() const override;
    double instructionTextWidth(const QString& text, TextStyle style) const override;
    void showInstructions(const std::vector<PanelLine>& lines) override;
    void setWizardCaption(const QString& caption) override;
    void setStatusPanel(int panel, const QString& text) override;
    void setWindowCaption(const QString& caption) override;
    void setBusyCursor(bool busy) override;
    // WizardView.
    QString wizardCaption() const override;
    void setWizardEnabled(bool enabled) override;
    void focusWizardButton() override;
    void setBackEnabled(bool enabled) override;
    bool stepMarkVisible(int step) const override;
    void showStepMark(int step, bool visible) override;
    void setStepMarkPicture(int step, StepPicture picture) override;
    bool onlyReadChecked() const override;
    bool niceCalChecked() const override;
    int progressValue() const override;
    int progressMaximum() const override;
    void setProgressValue(int value) override;
    void setProgressMaximum(int maximum) override;
    void setProgressVisible(bool visible) override;
    bool chartsVisible() const override;
    // ResultsView.
    void setTestGridVisible(TestQuantity grid, bool visible) override;
    bool testGridsLeftOfChartPanels() const override;
    void showResultsMaximised() override;
    QString spotCountText() const override;
    bool browsingStoredTest() const override;
    void focusHeaderBox(int box) override;
    void showPassingStatus(const QString& text, int milliseconds) override;
    // TestAreaView.
    QTableWidget* testGridTable(TestQuantity grid) override;
    QWidget* chartBox(TestQuantity chart) override;
    QRectF partTwips(TestAreaPart part) const override;
    void setPartTwips(TestAreaPart part, const QRectF& twips) override;
    bool partShown(TestAreaPart part) const override;
    void setPartShown(TestAreaPart part, bool shown) override;
    QString limitText(TestQuantity chart, int box) const override;
    void setLimitText(TestQuantity chart, int box, const QString& text) override;
    void selectLimitText(TestQuantity chart, int box) override;
    void setSpotLabel(TestAreaPart label, const QString& caption) override;
    double zeroLabelTextHeight(TestQuantity chart) const override;
    void focusAwayFromTestArea() override;
    void showStoredSerials(const QStringList& serials) override;
    QString storedSerialText() const override;
    bool storedSerialChosen() const override;
    void setPrintUsable(bool usable) override;
    void showBrowsing(bool browsing) override;
    QStringList spotCountTexts() const override;
    bool statisticsChecked() const override;
    void showStatisticsPanel(bool shown) override;
    void raiseStatisticsPanel() override;
    void showStatisticsFilter(int list, const QStringList& entries) override;
    QString statisticsFilter(int list) const override;
    QString dateText(int box) const override;
    void setDateText(int box, const QString& text) override;
    void selectDateText(int box) override;
    void focusAfterDate(int box) override;
    void showStatistics(const std::vector<StatisticsColumn>& columns,
                        const std::vector<QStringList>& rows, const QString& summary) override;
    void revealStatisticsTable() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopRow();
    void buildWizardFrame();
    void buildHeaderFrame();
    void buildTestArea();
    void buildStatisticsPanel();
    void buildEditorPanel();
    void buildStatusBar();
    void connectHandlers();
    void connectTestAreaHandlers();
    // Runs the test area's or the records' handler of an event of their controls; true when the
    // event is taken.
    bool testAreaEvent(QObject* watched, QEvent* event);
    QWidget* part(TestAreaPart part) const;
    QLineEdit* limitBox(TestQuantity chart, int box) const;
    void placeStatusBar();

    QPointer<FrmMain> frm_;
};

} // namespace calibration_wizard
