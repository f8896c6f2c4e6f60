#pragma once

#include "platform/printed_page.h"
#include "platform/printed_page_printer.h"
#include "platform/serial_line.h"
#include "program_tables/data_log_sampler.h"
#include "program_tables/external_program.h"
#include "program_tables/run_stop.h"
#include "program_tables/supply_limits.h"
#include "program_tables/table_transfer.h"
#include "shell/panel.h"
#include "single_panel/connection.h"
#include "single_panel/main_frm_state.h"
#include "single_panel/panel_opening.h"
#include "single_panel/poll_cycle.h"
#include "single_panel/poll_host.h"
#include "single_panel/set_point_rules.h"
#include "single_panel/setting_ok.h"
#include "single_panel/supply_readings.h"
#include "supply_session/supply_session.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class MDIFrm;
class MainFrmWindow;
class QLineEdit;
namespace program_tables {
class CellEditorBox;
class ProgramGridView;
} // namespace program_tables
namespace shell {
struct ControlData;
}
class QAction;
class QMdiSubWindow;

// The single-supply panel: the form object that the frame makes at the panel's first opening and
// keeps until the program ends. It holds the window state, the supply session (the serial line
// and the exchange) and the timers, and carries out every procedure of the panel; the controls of
// each opening live in a MainFrmWindow that exists only while the panel is open. Every procedure
// that waits holds the token of the opening it started in and touches nothing once that opening
// has stopped.
class MainFrm : public QObject,
                public shell::Panel,
                public single_panel::PollHost,
                public program_tables::RunStopHost,
                public program_tables::TransferHost,
                public single_panel::ConnectionView,
                public single_panel::SettingView {
    Q_OBJECT
public:
    explicit MainFrm(MDIFrm& frame, QObject* parent = nullptr);
    ~MainFrm() override;

    // shell::Panel: the frame opens and closes the panel through these.
    QCoro::Task<> show() override;
    QCoro::Task<> unload() override;
    bool isOpen() const override;
    // DefModule.ApplyLanguageMainFrm: the texts of MStr on the controls.
    void applyLanguage() override;

    // The form-level variables, kept from one opening to the next.
    MainFrmState state;
    // The readings of the single supply, kept in the state.
    single_panel::SupplyReadings readings();

    // The panel's serial port, owned by its supply session.
    platform::SerialLine& Comm1() { return session_.line(); }
    QTimer TimerGETD; // the 400 ms poll
    // The data-log sampler, on the live log and sampling clock of the window state.
    program_tables::DataLogSampler TimerPVC{
        {state.LiveLog.values, state.SamplingInterval, state.SampleStartTime, state.SampleCount},
        [this] { return samplerReading(); }};
    QTimer TimerE; // the External Timed Program's step timer

    // The open window, null while the panel is closed. Its controls are the form's own; each
    // carries its design name as its object name ("TextSetVC(0)" for an element of an array).
    QWidget* openWindow() const;
    // The contents of a program grid of the open window (FGridP, FGridE or FGridM), and putting
    // them on show after a change; while the window is closed, a grid shown nowhere.
    program_tables::ProgramGrid& tableGrid(program_tables::GridKind kind) override;
    void showGrid(program_tables::GridKind kind) override;
    // The opening in progress; null while the panel is closed.
    single_panel::OpeningToken opening() const { return opening_; }

    // Command exchange: one CommandFrame to the supply at state.SupplyAddress through the
    // panel's supply session, awaited characters and time-out from the call site; returns
    // whatever arrived. An exchange of a closed opening, or one started while the panel is
    // closed, sends nothing and returns an empty text. Exchanges wait for the line's turn instead
    // of disturbing one another.
    QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite site) override;
    // A pause that lets window events run.
    QCoro::Task<> Delay(float seconds) override;
    // An exchange of the panel is in progress or waits for the line.
    bool lineBusy() const override;

    // Connection and session.
    QCoro::Task<> CmbAddr_Click();
    // Poll cycle.
    void TimerGETD_Timer();
    QCoro::Task<> PollSupply() override;
    // Identity fields: the box's text goes into the roster row at once.
    void TextLocation_KeyUp();
    void TextEngineryD_KeyUp();
    // Window set-up, page switch and closing.
    QCoro::Task<> Form_Load();
    void Tab1_Click();
    QCoro::Task<> Form_Unload();
    void LoadPropertySettings();

    // Data log and trend chart (main_frm_data_log.cpp).
    void DrawChartGrid() override;
    void DrawChart();
    void Option2_Click(int index); // "Now" (0) or "Log" (1) chosen
    void P_Light_Click();
    // The handlers of the eight axis boxes (CmbVMin_Click ... CmbTLen_LostFocus), one family:
    // an entry picked, a key released in the box (KeyCode 13 applies), the box left.
    void CmbAxis_Click(program_tables::AxisBox box);
    void CmbAxis_KeyUp(program_tables::AxisBox box, int keyCode);
    void CmbAxis_LostFocus(program_tables::AxisBox box);

    // Running programs (main_frm_run_stop.cpp): Run and Stop of the current page, started by
    // CmdRunStop and run on by themselves; the External Timed Program's step timer; the cycle
    // boxes TextCycle(0) and (1).
    QCoro::Task<> CmdRunStop_Click();
    void TimerE_Timer();
    void TextCycle_GotFocus();
    void TextCycle_LostFocus(int index);

    // Program grids and their cell editors (main_frm_grids.cpp).
    void EditProgramCell();
    void EditExternalCell();
    void EditPresetCell();
    void CommitProgramCell();
    void CommitExternalCell();
    void CommitPresetCell();
    void GridArrowKeyNavigate(program_tables::ProgramGridView& grid, int keyCode);
    void TextP_KeyUp(int keyCode);
    void TextE_KeyUp(int keyCode);
    void TextM_KeyUp(int keyCode);
    void TextP_LostFocus();
    void TextE_LostFocus();
    void TextM_LostFocus();
    void FGridM_Click();
    void Option1_Click(int index);
    void TextTableD_GotFocus(int index);
    // Validity passes.
    void CheckProgramTable() override;
    void CheckExternalTable() override;
    void CheckPresetTable() override;
    void PlaceOutputChecks() override;
    // Transfers between the grids and the supply (main_frm_transfer.cpp, the procedures in
    // program_tables::TableTransfer).
    QCoro::Task<> ReadProgramFromPS() override;
    QCoro::Task<> ReadPresetsFromPS() override;
    void EnablePresetOptions() override;
    void ResetExternalProgram() override;
    QCoro::Task<> CmdRS_Click();
    QCoro::Task<> CmdSS_Click();
    void CmdCT_Click();
    // Name lists of the stored tables (main_frm_table_names.cpp).
    void UpdateTableButtons() override;
    void FillTableNameLists();
    void CmbTableName_Click(int index);
    void CmbTableName_Change(int index);
    // The table store on the page shown (main_frm_table_store.cpp): Toolbar2's buttons, saving
    // and deleting saved tables, ".xls" files, printing.
    void Toolbar2_ButtonClick(int button);
    void Toolbar2_MouseMove();
    void SaveTable();
    void DeleteTable();
    void ExportTableToXls();
    void ImportTableFromXls();
    void PrintProgramTable();
    void PrintExternalTable();
    void PrintPresetTable();
    void PrintDataLog();
    // Where the prints go instead of the printer (a test's recording page); null: the page of
    // printPages.
    platform::PrintedPage* printTarget = nullptr;
    // The page of a printout: the default printer, or without one a new PDF file in the run's
    // printout folder. Tests give one of their own.
    platform::PrintoutPageFactory printPages = platform::printerOrPdfPage;

    // Front panel (PollHost): what the poll cycle shows.
    void DrawReadout() override;
    void DrawSetValue(int index, bool highlight) override;
    // Front-panel controls: the output switch and the mouse stepping of the set values.
    void ImageOnOff_Click();
    void LcdOutput_Click();
    void HighlightOutputButton();
    void ResetPanelHover();
    void LcdPSetVC_MouseMove(int index);
    void LcdPSetVC_MouseUp(int index, int button); // button 1 left, 2 right, 4 middle
    // Set-point entry.
    void TextSetVC_GotFocus(int index);
    void TextSetVC_KeyPress(int index, int keyAscii);
    void TextSetVC_KeyUp();
    void TextSetVC_LostFocus(int index);
    void ToolbarSetVolt_Click();
    void ToolbarSetCurr_Click();
    // Setting page.
    void CmdDefault_Click();
    QCoro::Task<> CmdOK_Click();
    void TextUVL_GotFocus();
    void TextUVL_LostFocus() override;
    // The sampler's part of a new sampling interval (main_frm_data_log.cpp): the schedule starts
    // anew now and TimerPVC ticks every SamplingInterval seconds.
    void samplingIntervalChanged() override;
    // Window layout.
    void Form_Resize();

private:
    // The one exchange with the supply: the port opened for each exchange and closed after it,
    // only the end of remote mode going out while the panel unloads. Declared before everything
    // that may exchange.
    supply_session::SupplySession session_;

    // Wiring of each opening's controls to the procedures above.
    void connectFrontPanel();
    void connectSetPoints();
    void connectSetting();
    void connectLayout();
    void connectDataLog();
    // What the sampler takes at a tick; a sample taken redraws the chart while "Now" is chosen.
    program_tables::SupplyReading samplerReading() const;
    void liveSampleTaken();
    void applyAxisEvent(program_tables::AxisBox box, program_tables::AxisEvent event);
    void connectProgramTables();
    void connectTransferButtons();
    void connectTableNameLists();
    void connectTableStore();
    // Runs one print job of `what` on the printer (or printTarget) and tells the user where a
    // PDF file went or that the document could not be produced.
    void print(const QString& what, const std::function<bool(platform::PrintedPage&)>& job);
    // The file dialog's name between uses (MainFrm.Dialog's FileName).
    QString DialogFileName;
    // The program grids' procedures, one for the three grids.
    program_tables::ProgramGridView* gridView(program_tables::GridKind kind) const;
    program_tables::CellEditorBox* cellEditor(program_tables::GridKind kind) const;
    bool gridsLive() const;                              // the window is open and not closing
    bool gridShown(program_tables::GridKind kind) const; // on the page shown, not hidden
    void editGridCell(program_tables::GridKind kind);
    void commitGridCell(program_tables::GridKind kind);
    void checkGrid(program_tables::GridKind kind);
    void checkTimedGrid(program_tables::GridKind kind);
    void gridEnterCell(program_tables::GridKind kind);
    void gridScroll(program_tables::GridKind kind);
    void editorKeyUp(program_tables::GridKind kind, int keyCode);
    void editorLostFocus(program_tables::GridKind kind);
    program_tables::SupplyLimits supplyLimits() const;
    program_tables::RunState runState() const;
    int selectedPreset() const override; // the first selected Option1(k), 0 for none
    void applySetPointOutcome(int index, const single_panel::SetPointOutcome& outcome);
    // CboAS shows the entry of this sampling interval.
    void showSamplingEntry(int seconds) override;
    void writeIdentityField(QLineEdit* box, const QString& field);
    void applyPortNumber();
    void stopTimers();
    void forgetPendingActions();
    // The caption " Single PS (" & the current page's caption & ")".
    void showCaption();

    // PollHost: the controls the poll cycle reads and sets. The caption of CmdRunStop and the
    // table buttons serve Run and Stop as well.
    QString setValueBoxText(int index) const override;
    QString externalStepCell(int row, int column) const override;
    single_panel::RunStopCaption runStopCaption() const override;
    single_panel::Page currentPage() const override;
    void showOutputSwitch() override;
    void setOutputSwitchTooltip(bool clickTurnsOn) override;
    void showLockPicture() override;
    void setProgramTimerCaption(const QString& caption) override;
    void setProgramTimerVisible(bool visible) override;
    void setRunStopCaption(single_panel::RunStopCaption caption) override;
    void showProgramEnded() override;
    void setProgramPictureVisible(bool visible) override;
    void showRegulationMode(bool constantCurrent) override;
    void toggleSamplingLamp() override;
    void hideSamplingLamp() override;
    void setDisplayAreaVisible(bool visible) override;

    // RunStopHost: the controls Run and Stop read and set (main_frm_run_stop.cpp).
    void connectRunStop();
    std::function<bool()> openingGuard() const override;
    const program_tables::ProgramGrid& grid(program_tables::GridKind kind) const override;
    QString cycleText(int index) const override;
    bool outputTicked(int step) const override;
    void setRunStopEnabled(bool enabled) override;
    void focusRunStop() override;
    void setInternalControlsEnabled(bool enabled) override;
    void setExternalControlsEnabled(bool enabled) override;
    void showExternalRow(int row) override;

    // TransferHost: the line's gate, the poll timer and the controls the transfers read and set
    // (main_frm_transfer.cpp).
    QCoro::Task<bool> waitForLine(std::chrono::milliseconds timeout) override;
    std::function<bool()> supplyGuard() const override;
    void switchPoll(bool on) override;
    void hideCellEditor(program_tables::GridKind kind) override;
    void setBusyPointer(bool busy) override;
    void setTransferButtonsEnabled(bool enabled) override;
    void focusTransferButton(program_tables::TransferButton button) override;
    void showTransferRefusal(const QString& message) override;

    // ConnectionView: what the connect sequence and the end of the session read and set
    // (main_frm_connect.cpp).
    QString addressListText() const override;
    QString supplyAddress() const override;
    void setSupplyAddress(const QString& address) override;
    std::optional<single_panel::RosterEntry> rosterEntry(const QString& address) override;
    void switchSampler(bool on) override;
    void showIdentity(const QString& description, const QString& location) override;
    void showStatusPanels(std::initializer_list<single_panel::StatusPanel> panels) override;
    void setRemoteShown(bool shown) override;
    void setUvlBoxText(const QString& text) override;
    void setSetValueBoxesEnabled(bool enabled) override;
    void showSetValueBoxes(const QString& volt, const QString& curr, bool inRange) override;
    void setAxisBoxesEnabled(bool enabled) override;
    void showAxisTexts() override;
    void setPowerOnChoice(std::optional<bool> on) override;
    void resetTableNameBoxes() override;

    // SettingView: the Setting page's controls that OK reads (main_frm_setting.cpp).
    QString samplingListText() const override;
    bool confirmSamplingChange() override;
    QString uvlText() const override;
    std::optional<bool> powerOnChoice() const override;

    MDIFrm& frame_;
    shell::ControlData& data_;          // the frame's control database and settings
    QAction* item_;                     // "Single": the panel-open sign
    QPointer<QMdiSubWindow> subWindow_; // the MDI child of the open window
    QPointer<MainFrmWindow> window_;
    single_panel::OpeningToken opening_; // null while closed
    // The External Timed Program on TimerE, and Run and Stop over this window and FutComm.
    program_tables::ExternalProgram external_{state.externalRunFields(), TimerE,
                                              [this] { return int(state.ImageOnOff); }};
    program_tables::RunStop runStop_{
        {state.Connected, state.IntProgramRunning, state.SkipPanelRead, state.LastReply},
        *this,
        [this](protocol::Request request, protocol::CallSite site) {
            return FutComm(std::move(request), site);
        },
        external_};
    program_tables::TableTransfer transfer_{{state.Connected, state.LastReply}, *this};
    program_tables::ProgramGrid closedGrid_{program_tables::GridKind::Program};
    single_panel::PollCycle poll_;
    single_panel::Connection connection_{state, readings(), *this};
    single_panel::SettingOk settingOk_{state, *this};

signals:
    void unloaded(); // an unload has ended

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
