#pragma once

#include "multi_panel/multi_frm_state.h"
#include "multi_panel/multi_host.h"
#include "multi_panel/output_grid.h"
#include "platform/printed_page_printer.h"
#include "shell/panel.h"
#include "supply_session/supply_session.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class MDIFrm;
class MultiFrmWindow;
class OutPutFrm;
class QAction;
class QMdiSubWindow;
namespace platform {
class PrintedPage;
}

// The multi-supply panel: the form object that the frame makes at the panel's first opening and
// keeps until the program ends. It holds the form state, the supply session with the panel's
// port and the poll timer, and carries out every procedure of the panel; the controls of each
// opening live in a MultiFrmWindow, private to the form's own files, that exists only while the
// panel is open; other code finds a control by its design name. Every procedure
// that waits holds the token of the opening it started in and touches nothing once that opening
// has stopped. The procedures are spread over files by concern (see README.md).
class MultiFrm : public QObject, public shell::Panel, public multi_panel::MultiHost {
    Q_OBJECT
public:
    explicit MultiFrm(MDIFrm& frame, QObject* parent = nullptr);
    ~MultiFrm() override;

    // shell::Panel: the frame opens and closes the panel through these.
    QCoro::Task<> show() override;
    QCoro::Task<> unload() override;
    bool isOpen() const override;
    // DefModule.ApplyLanguageMultiFrm: the texts of MStr on the controls (multi_frm_language.cpp).
    void applyLanguage() override;

    // The form-level variables, kept from one opening to the next.
    MultiFrmState state;
    // What the panel and its output dialog hand each other, kept for the run.
    multi_panel::OutputHandOverState output;
    // The panel's exchange with its supplies: one line, the port held open from the first
    // exchange (or the load step) to the unload, the address given with each exchange.
    supply_session::SupplySession session;
    platform::SerialLine& Comm1;
    QTimer TimerGETD; // polling; its interval is rewritten by every poll pass

    // The open window, whose controls carry their design names; null while the panel is closed.
    QWidget* form() const;
    // The opening in progress; null while the panel is closed.
    supply_session::OpeningToken opening() const { return opening_; }
    // A procedure of `opening` that has just waited calls this before it goes on: false when
    // that opening has stopped, or when the frame's "Multi" item shows the panel closed (the
    // panel is then unloaded here).
    bool stillOpen(const supply_session::OpeningToken& opening) override;

    // Window set-up, size and closing (multi_frm.cpp).
    QCoro::Task<> Form_Load();
    void Form_Resize();
    void Form_Unload();
    // Toolbar1 (multi_frm_toolbar.cpp): Button is the button's index, 1 to 17.
    void Toolbar1_ButtonClick(int Button);

    // Exchange (multi_frm_exchange.cpp), roster load and scan (multi_frm_roster.cpp).
    QCoro::Task<QString> MultiFutComm(QString address, protocol::Request request,
                                      protocol::CallSite site) override;
    QCoro::Task<> letEventsRun() override;
    QCoro::Task<> LoadSupplyRoster();
    QCoro::Task<> CmdAutoScan_Click();

    // Polling (multi_frm_poll.cpp). A tick that falls due while a pass runs is dropped.
    QCoro::Task<> TimerGETD_Timer();
    void setPollInterval(int milliseconds) override;
    void CmbSample_Click();
    // Selects entry `index` of CmbSample as code does: the entry's click runs.
    void selectSamplingEntry(int index);
    // Selects the first entry of CmbSample whose leading number is `seconds`, as code does; no
    // entry has it: the list stays as it is.
    void selectSamplingEntryOf(qint32 seconds);

    // Views and selection (multi_frm_view.cpp).
    void ApplyViewMode();
    void SelectChannel(int Index);
    void ShowSingleAlleyway();
    void ShowMultiAlleyway();
    // Thumbnail matrix (multi_frm_thumbnails.cpp).
    void LayoutThumbnails();
    void ArrangeThumbnails();
    void VS1_Change();
    // Trend plots and readouts (multi_frm_plots.cpp). The redraw runs to its end without
    // letting other events in.
    void DrawTrendPlots() override;
    void DrawDigitalReadout(int Index);
    void DrawChannelNumber(int Index);
    // Connect set-up panel (multi_frm_connect.cpp).
    void FillConnectGrid();
    void PaintConnectGrid() override;
    void LayoutConnectPanel();
    void CmdOKConnect_Click();
    void FGridMulti_Click();
    void FGridMulti_KeyUp(int KeyCode);
    void FGridMulti_EnterCell();
    void ShowGridEditor();
    void TextP_KeyDown(int KeyCode);
    void TextP_KeyUp(int KeyCode);
    // Set-points of the selected supply (multi_frm_set_points.cpp); Index 0 volts, 1 amperes.
    void TextSetVC_KeyPress(int Index, int KeyAscii);
    void TextSetVC_KeyUp(int Index);
    void TextSetVC_LostFocus(int Index);
    void TextSetVC_GotFocus(int Index);
    void TextSetVC_MouseMove(int Index);
    // Thumbnail-size panel (multi_frm_thumb_setup.cpp).
    void LayoutThumbSetupPanel();
    void KeepThumbAspect();
    void SliderH_Scroll();
    void SliderV_Scroll();
    void ShowThumbPreview();
    void Check1_Click();
    void CmdOK_Click();
    void CmdCancel_Click();
    // Axis-range editor (multi_frm_axes.cpp): the handlers of Toolbar2's boxes and of "All SP".
    // KeyUp acts on Enter (KeyCode 13) only.
    void CmbVMin_Click();
    void CmbVMax_Click();
    void CmbCMin_Click();
    void CmbCMax_Click();
    void CmbWMin_Click();
    void CmbWMax_Click();
    void CmbTMin_Click();
    void CmbTLen_Click();
    void CmbVMin_KeyUp(int KeyCode);
    void CmbVMax_KeyUp(int KeyCode);
    void CmbCMin_KeyUp(int KeyCode);
    void CmbCMax_KeyUp(int KeyCode);
    void CmbWMin_KeyUp(int KeyCode);
    void CmbWMax_KeyUp(int KeyCode);
    void CmbTMin_KeyUp(int KeyCode);
    void CmbTLen_KeyUp(int KeyCode);
    void CmbVMin_LostFocus();
    void CmbVMax_LostFocus();
    void CmbCMin_LostFocus();
    void CmbCMax_LostFocus();
    void CmbWMin_LostFocus();
    void CmbWMax_LostFocus();
    void CmbTMin_LostFocus();
    void CmbTLen_LostFocus();
    void CheckAll_Click();
    // Group logs in the database (multi_frm_group_logs.cpp).
    void FillGroupLogList();
    void CmbTable_Click();
    void SaveGroupLog();
    void LoadGroupLog();
    void DeleteGroupLog();
    // Selects entry `index` of CmbTable as code does: the entry's click runs.
    void chooseGroupLogEntry(int index);
    // Group-log files and printing (multi_frm_group_files.cpp).
    void ExportGroupLogXls();
    void OpenLogXls();
    void PrintGroupLog();
    // Where PrintGroupLog draws: the default printer, or without one a new PDF file in the
    // run's printout folder. Tests put a recording page here.
    platform::PrintoutPageFactory printedPage = platform::printerOrPdfPage;
    // The output dialog (multi_frm_output.cpp). Opening it pauses polling; its unload ends the
    // wait from the event loop, after the dialog's own handler: the confirmed action of the last
    // mode asked runs, then polling comes back in the live view.
    void OutputHandOver(int Button); // buttons 12 (save), 14 (export), 17 (print)
    // The output dialog while it is loaded; null otherwise.
    OutPutFrm* outputDialog() const;
    // The panel waits for its output dialog: from its opening until its unload has been taken
    // (the action started, or nothing to run).
    bool outputWaiting() const;
    // The panel shows live readings: no stored log chosen in CmbTable and no group file open.
    bool showsLiveView() const;

    // MultiHost: the timer and controls the waiting procedures use.
    bool pollTimerEnabled() const override;
    void setPollTimerEnabled(bool enabled) override;
    void showAxisLabels(int slot, const multi_panel::AxisLabels& labels) override;
    void setBusyPointer(bool busy) override;

signals:
    void unloaded(); // an unload has ended

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    // The controls of each concern wired to their procedures (in the concern's file).
    void connectConnectPanel();
    void connectSetPoints();
    void connectGroupLogs();
    void connectViews(); // the thumbnails' and the enlarged view's mouse, VS1 (multi_frm_view.cpp)
    void connectAxisBar();    // multi_frm_axes.cpp
    void connectThumbSetup(); // multi_frm_thumb_setup.cpp
    // One handler of an axis box, with the selections from code it makes and the Clicks they run.
    void axisBoxEvent(int box, int event);
    // Load steps.
    void sizeFirstThumbnail();
    void readDisplayMode();
    void applyStoredPort(); // throws std::runtime_error when the port cannot be opened
    void pressDisplayModeButton();
    void selectSamplingPeriod();
    void showRosterCounts();
    // Closing steps.
    void storeDisplayMode();
    void dropOpening(); // the window and the opening go; nothing else is touched
    // Restores the frame's pointer once the thumbnails have been arranged.
    void restoreFramePointer();
    // The output dialog's signals and the end of the wait (multi_frm_output.cpp).
    void OutPutFrm_Confirmed(const multi_panel::OutputChoice& choice);
    void OutPutFrm_Unloaded();
    void endOutputWait(const supply_session::OpeningToken& opening);
    void closeOutputDialog(); // with the panel

    MDIFrm& frame_;
    QAction* item_;                     // "Multi": the panel-open sign
    QPointer<QMdiSubWindow> subWindow_; // the MDI child of the open window
    QPointer<MultiFrmWindow> window_;
    supply_session::OpeningToken opening_; // null while closed
    QPointer<OutPutFrm> outPutFrm_;        // the output dialog while it is loaded
    QString dialogFileName_;               // the file dialog's name of its last use
    bool pollPassRunning_ = false;         // a poll pass is under way
    bool outputWaiting_ = false;           // the output dialog's wait is on
};
