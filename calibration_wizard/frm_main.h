#pragma once

#include "calibration_wizard/calibration_points.h"
#include "calibration_wizard/frm_main_editor_view.h"
#include "calibration_wizard/frm_main_state.h"
#include "calibration_wizard/frm_main_view.h"
#include "calibration_wizard/station_view.h"
#include "calibration_wizard/test_area_calls.h"
#include "calibration_wizard/test_area_view.h"
#include "calibration_wizard/trimwell_settings.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/serial_line.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "supply_session/supply_session.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace calibration_wizard {

class FrmMainWindow;

// Line settings and session options of the two links.
platform::LineSettings supplyLineSettings(); // 9600 baud 8N1, buffers 2048 / 512
platform::LineSettings meterLineSettings();  // 9600 baud 8N2, buffers 1024 / 512, lines end LF
// Trimwell's use of the supply session: the port stays open, a port that cannot be opened gives
// an empty reply at once, and only ENDS still goes out while the window closes.
supply_session::SessionOptions supplySessionOptions();

// The instruments of the window: the supply session on Comm1 (address 0) and the meter's line
// on Comm2. The program owns them; the window uses them for its whole run.
struct FrmMainLinks {
    supply_session::SupplySession& supply;
    platform::SerialLine& meter;
};

// The recalibration window FrmMain: its state, its links and every procedure of subsystem 6,
// over the controls of a FrmMainWindow (or a view a test gives). The object lives for the
// whole run and outlives the controls; a procedure that waits holds the run's opening token and
// asks for the view again after every wait, so once the window closes it touches nothing and
// sends nothing. The station mode, the settings, the links and the clock come in through the
// constructor, and every procedure branches on the mode at run time.
class FrmMain : public QObject {
    Q_OBJECT
public:
    using TestAreaFactory = std::function<std::unique_ptr<TestAreaCalls>(FrmMain&)>;

    FrmMain(StationMode mode, TrimwellSettings settings, FrmMainLinks links,
            platform::Clock& clock = platform::clock(), const TestAreaFactory& makeTestArea = {},
            QObject* parent = nullptr);
    ~FrmMain() override;

    FrmMainState state;
    const TrimwellSettings settings;
    // "Calibration.dt" in modes 0-2 from start-up on; null in mode 3.
    std::unique_ptr<platform::db::Database> Db;
    // The EEPROM editor's data control: TB1 in row order, opened by start-up with the database.
    std::unique_ptr<platform::db::Recordset> Data1;

    supply_session::SupplySession& Comm1() { return links_.supply; }
    platform::SerialLine& Comm2() { return links_.meter; }
    platform::Clock& clock() const { return clock_; }
    const supply_session::OpeningToken& opening() const { return opening_; }
    // The window's run is live: not closing.
    bool live() const { return opening_->live(); }

    // The controls: the window made by createWindow(), or a view a test attached; null once the
    // window is closing (and after it is gone).
    FrmMainView* view() const;
    // The test area's side of the window (calibration_records' grids, charts, browsing and
    // statistics); null without a window and once it is closing.
    TestAreaView* testAreaView() const;
    // The window as a widget (a parent for message boxes; what the programs show and tests
    // search by objectName); null as window() is.
    QWidget* windowWidget() const;
    // The window's outer size in twips, and a new one as a person sizing it gives; nothing
    // without a window.
    QSizeF windowOuterTwips() const;
    void resizeWindowOuterTwips(QSizeF outer);
    // Makes the window with every control at its design place, wired to the procedures below;
    // it is shown when start-up has ended (showWindow).
    QWidget* createWindow();
    void attachView(FrmMainView* view); // a test's view instead of a window
    void showWindow();

    // What ends the program once ENDS is out; QCoreApplication::exit unless a test says else.
    void setProgramEnd(std::function<void(int)> endProgram) { endProgram_ = std::move(endProgram); }
    // Told of every Delay as it begins, with the time it will wait (0 while RunFailed is set):
    // the benchmarks keep the same pauses in a bare client of the instruments.
    void setPauseObserver(std::function<void(float seconds)> observer) {
        pauseObserver_ = std::move(observer);
    }
    // Ends the program: from now on nothing is sent and no procedure touches the window. The
    // unload calls it after ENDS; the wizard's "CLOSE" after its own ENDS.
    void endProgram(int code = 0);

    // Start-up and shut-down (frm_main_startup.cpp). Form_Load returns the message that ends
    // start-up (the program then exits with an error), or nothing when the window may show.
    QCoro::Task<std::optional<QString>> Form_Load();
    void Form_Activate();
    // Closing in any way: starts Form_Unload once. The close cannot be refused.
    void requestClose();
    QCoro::Task<> Form_Unload();

    // Links (frm_main_links.cpp).
    QCoro::Task<QString> SupplyExchange(protocol::Request request, protocol::CallSite site);
    QCoro::Task<QString> SupplyExchange(const protocol::Result<protocol::Request>& request,
                                        protocol::CallSite site);
    // One line to the meter (LF added), up to four reads; the absolute value read, or -1.
    QCoro::Task<float> MeterQuery(QString command, int count, float timeoutSeconds);
    // A wait that lets window events run; returns within one pass of events once RunFailed is
    // set or the window closes.
    QCoro::Task<> Delay(float seconds);
    static QString FutComma(QString text);
    // A supply-port choice first ends every brief procedure under way (an older port choice,
    // REFRESH's or the spot list's identification, Fulfill's or CmdReadSN's serial-number read):
    // they send no frame more, show and store nothing more and leave the busy pointer to the
    // newest read, and the exchange one of them has on the line ends empty at its next look.
    // The choice's own read and identification then have the supply to themselves.
    QCoro::Task<> CmbCommPort_Click();
    QCoro::Task<> CmbEqPort_Click();

    // "A supply procedure is under way": held for as long as a wizard step, a calibration walk,
    // Define or a verification runs (Step), one of the EEPROM editor's own transfers
    // (EditorTransfer), or a brief procedure the operator starts between steps (Brief: a port
    // choice, REFRESH's or the spot list's identification, a serial-number read), and given back
    // however it ends. While any is held, the wizard's buttons (but "Stop" and Back of a running
    // step), REFRESH, the editor's transfers, the grids' Setting double clicks, CmdReadSN and the
    // spot list do nothing, so that no second procedure's frames go out between the first one's.
    // The port lists are disabled, and a port choice does nothing, under a step or an editor
    // transfer only: a newer supply-port choice ends every brief procedure under way (see
    // CmbCommPort_Click). CekEEP is disabled under a step or a brief procedure, the editor's
    // buttons and the spot list under any.
    enum class SupplyProcedure { Step, EditorTransfer, Brief };
    class ProcedureUnderWay {
    public:
        ProcedureUnderWay(FrmMain& frm, SupplyProcedure procedure);
        ~ProcedureUnderWay();
        ProcedureUnderWay(const ProcedureUnderWay&) = delete;
        ProcedureUnderWay& operator=(const ProcedureUnderWay&) = delete;

    private:
        QPointer<FrmMain> frm_;
        SupplyProcedure procedure_;
    };
    bool underWay(SupplyProcedure procedure) const {
        return underWay_[static_cast<std::size_t>(procedure)] > 0;
    }
    bool stepUnderWay() const { return underWay(SupplyProcedure::Step); }
    bool editorTransferUnderWay() const { return underWay(SupplyProcedure::EditorTransfer); }
    bool supplyProcedureUnderWay() const {
        return stepUnderWay() || editorTransferUnderWay() || underWay(SupplyProcedure::Brief);
    }

    // EEPROM rows and the serial number (frm_main_eeprom.cpp). ReadEepromRow reads row
    // state.EepromRow[0] into RowBytes and RowBytesCopy and says whether it did; after four
    // failed tries the buffers keep what they held.
    QCoro::Task<bool> ReadEepromRow();
    QCoro::Task<> ReadSerialNumber();

    // Identification (frm_main_identify.cpp). Which: the spot grids refilled in modes 0-2,
    // 0 voltage, 1 current, 2 both.
    QCoro::Task<> IdentifySupply(int which);
    // Sets CmbModel's selection (and state.ModelIndex) and runs CmbModel_Click.
    void setModelIndex(int index);
    void CmbModel_Click();

    // Test header fields (frm_main_header.cpp).
    void TxtH_Change(int index);
    void TxtH_GotFocus(int index);
    void TxtH_LostFocus(int index);

    // Layout (frm_main_resize.cpp).
    void Form_Resize();

    // Calibration engine (frm_main_engine.cpp). The walks run the model's table point by point;
    // a failure sets RunFailed and FailureMessage (FailCalV, FailCalC), which the steps read.
    QCoro::Task<> CalibrateVoltageTable();
    QCoro::Task<> CalibrateCurrentTable();
    // One point by its text ("V9.6", "C1.60") at state.EepromRow.
    QCoro::Task<> CalibratePoint(QString pointText);
    // Brings the output down before a walk: 0 the voltage, any other value the current.
    QCoro::Task<> SettleLowOutput(int which);
    void FailCalV();
    void FailCalC();

    // Wizard and calibration steps (frm_main_wizard.cpp). Index 0 is the back button, 1 the
    // forward button.
    QCoro::Task<> Command1_Click(int index);
    QCoro::Task<> VoltageCalibrationStep();
    QCoro::Task<> CurrentCalibrationStep();

    // Station-mode steps (frm_main_station_steps.cpp).
    void CekOnlyRead_Click();

    // The wizard buttons of modes 0-2 (frm_main_station.cpp): Back, "Next   >", "Stop",
    // "Fulfill", the Define step of mode 0, the step durations that mode 0 keeps and the report
    // loop that ends the current step with the PASS/FAIL dialog. Index 0 is the back button, 1
    // the forward button.
    QCoro::Task<> StationCommand1_Click(int index);
    QCoro::Task<> DefineDut();
    void LabPro_DblClick(int index);
    enum class StepDuration { Define, Voltage, Current }; // CTimeD, CTimeV, CTimeC
    void RecordStepDuration(StepDuration step, platform::Clock::time_point start);
    QCoro::Task<> ReportLoop();
    // The wizard controls of modes 0-2: the window's, or a test's; null once the window closes.
    StationView* stationView() const;
    void attachStationView(StationView* view);
    // The calibration steps and the Define step's writes the buttons run: FrmMain's own unless a
    // test gives others (the caller keeps ownership; nullptr restores FrmMain's).
    void setStationStepCalls(StationStepCalls* calls) { stepCalls_ = calls; }
    StationStepCalls& stationStepCalls();

    // The test area and records (calibration_records), by their names.
    void setUpTestGrids();
    QCoro::Task<> CmbSpots_Click();
    // The spot list's identification was ended by a newer supply-port choice: the newest one
    // shows the spot labels and charts once its identification has ended.
    void leaveSpotLabelsToPortChoice() { spotLabelsOwed_ = true; }
    void FillVoltageSpots();
    void FillCurrentSpots();
    void ArrangeTestPanels();
    void DrawVoltageChart();
    void DrawCurrentChart();
    // The database's message when the lookup failed (TxtH(0) then keeps its text).
    std::optional<QString> LookupClientModel();
    // Test records and the report (calibration_records): the SNs record after a calibration run,
    // with the database's message when it failed, and the print command.
    std::optional<QString> SaveSnRecord();
    QCoro::Task<> CmdPrint_Click();
    // The verification against the meter after each walk (modes 0-2).
    QCoro::Task<> VerifyVoltage();
    QCoro::Task<> VerifyCurrent();
    // The implementation the window was built with, for the procedures of calibration_records.
    TestAreaCalls& testArea() { return *testArea_; }

    // Base data and serial number, the Define step of mode 0 (frm_main_base_data.cpp).
    // WriteSerialRows refuses, before anything is sent, a serial number the rows cannot hold.
    QCoro::Task<> WriteSerialRows();
    QCoro::Task<> WriteBaseData();

    // EEPROM table editor (frm_main_eeprom_editor.cpp). While any supply procedure runs
    // (ProcedureUnderWay) the editor's buttons are disabled and no transfer starts. The table Write
    // and Clear need an image read from the connected supply since the last port choice or
    // serial-number change.
    QCoro::Task<> CekEEP_Click(bool checked);
    QCoro::Task<> CmdRead_Click();
    void LoadEepromDump(const QString& dump);
    QCoro::Task<> CmdClear_Click();
    QCoro::Task<> CmdWrite_Click();
    QCoro::Task<> CmdWrite_a_R_Click();
    void SizeEepromGridColumns();
    void Grid1_BeforeColUpdate(int colIndex, const QVariant& oldValue, bool& cancel);
    void Grid1_RowColChange(int lastRow, int lastCol);
    void Text1_GotFocus(int index);
    // Key codes as the design numbers them: Enter 13, Esc 27, Left 37, Up 38, Right 39, Down 40.
    void Text1_KeyUp(int index, int keyCode, int shift);
    void Text1_LostFocus(int index);
    // A grid cell the operator edited: a byte goes into TB1; an edit of the Add column, or a
    // text the field cannot hold, gets the old value back.
    void eepromCellEdited(int row, int column, const QString& text);
    // The editor's controls: the window's, or those a test attached; null once the window is
    // closing.
    EepromEditorView* editorView() const;
    void attachEditorView(EepromEditorView* editor);

private:
    friend class FrmMainWindow;
    // The window's controls, for FrmMain's own files only; null as view() is.
    FrmMainWindow* window() const;
    void prepareWindowForMode();
    void applyWizardLayout();
    void fillStepTexts();
    bool openDatabase(QString* error);
    // Waits until no exchange uses the line; false when the window closes meanwhile.
    QCoro::Task<bool> lineTurn(platform::SerialLine& line);
    // Ends every procedure of the current opening: the run goes on under a new one, which the
    // supply session's exchanges belong to from now on.
    void endBriefProcedures();
    // The port lists, the editor's buttons and CekEEP as the procedures under way allow.
    void updateProcedureControls();
    void showCurrentLimits();
    // The engine's pieces: the model index fits the identified rating, one walk, one point,
    // and the mode-3 warning of terminals that do not suit the walk.
    bool modelMatchesSupply() const;
    QCoro::Task<> walkTable(CalTable table);
    QCoro::Task<> calibratePoint(CalTable table, double set, QString pointText);
    void showTerminalWarning(CalTable walk);
    // The mode-3 branch of the wizard button, and the screen of a failed voltage step.
    QCoro::Task<> wizardCommand();
    void showInstructionLines(const std::vector<PanelLine>& lines);

    FrmMainLinks links_;
    platform::Clock& clock_;
    std::unique_ptr<TestAreaCalls> testArea_;
    supply_session::OpeningToken opening_;
    QPointer<FrmMainWindow> window_;
    FrmMainView* testView_ = nullptr;
    std::function<void(int)> endProgram_;
    std::function<void(float)> pauseObserver_;
    bool unloadStarted_ = false;
    int portChoice_ = 0;          // each supply-port choice gets the next number
    bool spotLabelsOwed_ = false; // see leaveSpotLabelsToPortChoice()
    // ProcedureUnderWay held, by SupplyProcedure (a write holds its re-read, a step its walk).
    std::array<int, 3> underWay_{};

    // Station-mode steps.
    // Both say whether the press ends with the default pointer (not after the missing-model
    // message).
    QCoro::Task<bool> nextPressed(StationView& sv, FrmMainView& v);
    QCoro::Task<bool> defineStep();
    void clearVerdicts();
    mutable std::unique_ptr<StationView> windowStationView_;
    StationView* testStationView_ = nullptr;
    StationStepCalls* stepCalls_ = nullptr;
    std::unique_ptr<StationStepCalls> ownStepCalls_;
    QPointer<QDialog> report_; // FrmReport, made at its first showing

    // EEPROM editor (frm_main_eeprom_editor.cpp).
    void wireEditorControls();
    QCoro::Task<> readEepromImage();
    QCoro::Task<> writeEepromImage();
    void showEepromImage();
    bool editorImageCurrent() const;
    void findEepromRow(const QString& rowText);
    EepromEditorView* windowEditor_ = nullptr;
    QPointer<QObject> editorControls_; // the window's editor controls, child of the window
    EepromEditorView* testEditor_ = nullptr;
    // The port choice and serial number under which the image was last read from the supply.
    std::optional<std::pair<int, QString>> editorImageOwner_;
};

} // namespace calibration_wizard
