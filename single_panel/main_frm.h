#pragma once

#include "platform/serial_line.h"
#include "shell/panel.h"
#include "single_panel/main_frm_state.h"
#include "single_panel/main_frm_window.h"
#include "single_panel/panel_opening.h"
#include "single_panel/poll_cycle.h"
#include "single_panel/poll_host.h"
#include "single_panel/supply_readings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

class MDIFrm;
class QAction;
class QMdiSubWindow;

// The single-supply panel: the form object that the frame makes at the panel's first opening and
// keeps until the program ends. It holds the window state, the serial line and the timers, and
// carries out every procedure of the panel; the controls of each opening live in a MainFrmWindow
// that exists only while the panel is open. Every procedure that waits holds the token of the
// opening it started in and touches nothing once that opening has stopped.
class MainFrm : public QObject, public shell::Panel, public single_panel::PollHost {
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
    // The program-wide readings of the single supply (DefModule).
    single_panel::SupplyReadings readings() const;

    platform::SerialLine Comm1;
    QTimer TimerGETD; // the 400 ms poll
    QTimer TimerPVC;  // the data-log sampler
    QTimer TimerE;    // the External Timed Program's step timer

    // The controls of the open window; null while the panel is closed.
    MainFrmWindow* window() const { return window_; }
    // The opening in progress; null while the panel is closed.
    single_panel::OpeningToken opening() const { return opening_; }

    // Command exchange: one CommandFrame to the supply at DefModule.SupplyAddress, awaited
    // characters and time-out from the call site; returns whatever arrived. An exchange of a
    // closed opening, or one started while the panel is closed, sends nothing and returns an
    // empty text. Exchanges wait for the line's turn instead of disturbing one another.
    QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite site) override;
    // A pause that lets window events run.
    QCoro::Task<> Delay(float seconds) override;
    // An exchange of the panel is in progress or waits for the line.
    bool lineBusy() const override;

    // Connection and session.
    QCoro::Task<> CmbAddr_Click();
    // Poll cycle.
    void TimerGETD_Timer();
    QCoro::Task<> PollSupply();
    // Identity fields: the box's text goes into the roster row at once.
    void TextLocation_KeyUp();
    void TextEngineryD_KeyUp();
    // Window set-up, page switch and closing.
    QCoro::Task<> Form_Load();
    void Tab1_Click();
    QCoro::Task<> Form_Unload();
    void LoadPropertySettings();

    // Procedures of the program tables, the data log and the table store that the Parts above
    // call; they do the least those need for now (main_frm_tables_stubs.cpp).
    QCoro::Task<> ReadProgramFromPS();
    void ResetExternalProgram();
    QCoro::Task<> ReadPresetsFromPS();
    void PlaceOutputChecks();
    void CheckProgramTable();
    void CheckPresetTable();
    void DrawChartGrid();
    void DrawChart();
    void TimerPVC_Timer();
    void TimerE_Timer();
    void UpdateTableButtons() override;
    void FillTableNameLists();
    void CmbTableName_Click(int index);
    void ResetPanelHover();

    // Front panel (PollHost): what the poll cycle shows.
    void DrawReadout() override;
    void DrawSetValue(int index, bool highlight) override;

private:
    QCoro::Task<> ConnectSupply(single_panel::OpeningToken opening);
    // Leaves remote mode; also during the unload, when the opening is no longer live.
    QCoro::Task<> EndSession(single_panel::OpeningToken opening);
    void writeIdentityField(QLineEdit* box, const QString& field);
    void showStatusPanels(std::initializer_list<int> panels);
    void showAxisTexts();
    void applyPortNumber();
    void stopTimers();
    void forgetPendingActions();
    // The caption " Single PS (" & the current page's caption & ")".
    void showCaption();

    // PollHost: the controls the poll cycle reads and sets.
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

    MDIFrm& frame_;
    QAction* item_;                     // "Single": the panel-open sign
    QPointer<QMdiSubWindow> subWindow_; // the MDI child of the open window
    QPointer<MainFrmWindow> window_;
    single_panel::OpeningToken opening_; // null while closed
    single_panel::PollCycle poll_;
    bool unloadRunning_ = false;

signals:
    void unloaded(); // an unload has ended

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
