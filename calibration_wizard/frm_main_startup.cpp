// Start-up and shut-down of the recalibration window.

#include "calibration_wizard/calibration_database.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_layout.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/header_rules.h"
#include "calibration_wizard/station_steps.h"
#include "calibration_wizard/twips_geometry.h"
#include "platform/detached_task.h"
#include "platform/fitted_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace calibration_wizard {

namespace {

// Brings the recalibration window from its limits and mode layout through the database and port
// lists to a started supply session, and takes it down again in order. Form_Load does its
// immediate work first, then awaits the port, session and spot-count steps one by one, and tests
// the opening token after each wait before it goes on. Closing runs from requestClose through
// Form_Unload to endProgram; they share unloadStarted_, QuitRequested and the token's flags, so
// waiting procedures stop and a second close request does nothing.
constexpr int kProgressMaximum = 10;
constexpr int kFirstCommPort = 0; // "COM1"
constexpr int kFirstEqPort = 1;   // "COM2"
constexpr int kStartSpots = 3;    // "40"
// Twips, 1440 to the inch: 225 is 15 pixels at 96 dpi. Both lifts are subtracted from the label's
// current top, so they may be applied only once per window.
constexpr double kLabPro0Lift = 225;
constexpr double kLabPro2Lift = 100;

} // namespace

void FrmMain::fillStepTexts() {
    state.StepTexts = stationStepTexts();
}

void FrmMain::applyWizardLayout() {
    FrmMainWindow* w = window();
    if (!w)
        return;
    const WizardModeLayout l = wizardModeLayout();
    w->resizeOuterTwips(l.window);                 // a
    w->LabelPort[0]->setText(l.labelPort0Caption); // b
    // Where the caption is too wide for its place even when set smaller, its label grows to the
    // left, into the hidden spot-count list's place, so the port list beside it stays clear.
    platform::fitText(w->LabelPort[0], platform::Grow::Leftwards);
    // Read after the fit, not before: the label may have just grown to the left, and the line has
    // to start at its new edge.
    const double lineLeft = twipsGeometry(w->LabelPort[0]).left();
    setTwipsGeometry(w->LineS, QRectF(lineLeft, l.LineS.top(), l.LineS.width(),
                                      twipsGeometry(w->LineS).height())); // c
    w->CekEEP->hide();                                                    // d
    w->CekReport->hide();
    w->LineS->show(); // e
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->LabelVC, w->CmbSpots, w->LabelPort[1],
                                                           w->CmbEqPort, w->CmdPrint}) // f
        hidden->hide();
    // Depends on the loop above: CmdPrint has just been hidden, so Picture_SNs, which Form_Load
    // showed at its start, goes too.
    w->Picture_SNs->setVisible(!w->CmdPrint->isHidden()); // g
    w->Frame1->hide();                                    // h
    setTwipsGeometry(w->Frame2, l.Frame2);                // i
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->Frame3, w->Frame4, w->CekOnlyRead,
                                                           w->CekSmallCal, w->Command1[0]}) // j
        hidden->hide();
    setTwipsGeometry(w->Command1[1], l.Command1_1); // k
    QFont buttonFont = w->Command1[1]->font();
    buttonFont.setPointSize(l.command1FontPoints);
    platform::fitText(w->Command1[1], buttonFont);
    moveTwips(w->Label4[4], l.Label4_4);               // l
    setTwipsGeometry(w->ProgressBar1, l.ProgressBar1); // m
    setTwipsGeometry(w->PC, l.PC);                     // n
    w->PC->show();
    w->PC->raise();
    w->setStatusPanel(1, l.statusPanel1); // o
}

void FrmMain::prepareWindowForMode() {
    FrmMainWindow* w = window();
    if (!w)
        return;
    switch (state.Mode) {
    case StationMode::Full:
        break;
    case StationMode::VerifyOnly:
        w->ImgPro[0]->show();
        // With the box ticked and then locked, onlyReadChecked() stays true for the operator, so
        // the Define step reads the supply and never reaches DefineDut's writes.
        w->CekOnlyRead->setChecked(true); // runs CekOnlyRead_Click
        w->CekOnlyRead->setEnabled(false);
        w->CekSmallCal->setEnabled(false);
        w->CekEEP->hide();
        break;
    case StationMode::Line:
        w->ImgPro[0]->show();
        break;
    case StationMode::Wizard:
        applyWizardLayout();
        break;
    }
}

bool FrmMain::openDatabase(QString* error) {
    DatabaseOutcome outcome =
        openCalibrationDatabase(settings.databasePath(), settings.databasePassword);
    // A missing handle alone decides failure. The text may be empty, and Form_Load still reports
    // an error then, because it returns an optional that holds a value.
    if (!outcome.db) {
        *error = outcome.error.value_or(QString());
        return false;
    }
    Db = std::move(outcome.db);
    platform::db::Error queryError;
    Data1 = Db->openQuery(QString::fromLatin1(kEepromEditorSource), {}, &queryError);
    return true;
}

// An empty result means either that start-up finished or that the window was closed during one of
// the waits; a text means it stopped at the ini file or the database.
QCoro::Task<std::optional<QString>> FrmMain::Form_Load() {
    // Kept in the coroutine's own frame, so the test after a wait does not have to read a member
    // of the window object first.
    const supply_session::OpeningToken opening = opening_;
    const StationMode mode = state.Mode;
    FrmMainWindow* w = window();
    if (w)
        w->Picture_SNs->show(); // 2

    // Back to the defaults before reading, so a failed read leaves the defaults and not the limits
    // of an earlier load.
    static_cast<AcceptanceLimits&>(state) = AcceptanceLimits{};        // 3
    const IniOutcome ini = readCalibrationIniFile(settings.iniPath()); // 4
    if (ini.error)
        co_return ini.error;
    static_cast<AcceptanceLimits&>(state) = ini.limits;

    // Has to precede prepareWindowForMode, which hides CekEEP again in the VerifyOnly and Wizard
    // modes.
    if (keepsRecords(mode)) { // 5
        if (w)
            w->CekEEP->show();
        state.SerialChanged = true;
    }
    prepareWindowForMode(); // 6
    if (w && (mode == StationMode::Full || mode == StationMode::VerifyOnly))
        w->setWindowState(w->windowState() | Qt::WindowMaximized); // 7
    // The status texts set further down index StepTexts, so they must be filled by then.
    fillStepTexts();                                               // 8

    state.ChartView = 2; // 9
    state.ResultsShown = false;
    state.RunFailed = true;
    if (w)
        w->ProgressBar1->setMaximum(kProgressMaximum);

    FrmMainView* v = view(); // 10
    if (mode == StationMode::Line || mode == StationMode::Wizard) {
        if (w) {
            w->TxtH[kSerialBox]->setEnabled(false);
            w->CmbModel->setEnabled(false);
        }
        if (v)
            v->setStatusPanel(2, state.StepTexts[3]);
    } else {
        if (w) {
            w->CmbModel->clear();
            w->CmbModel->addItems({QStringLiteral("VKT-3120"), QStringLiteral("VKT-3240"),
                                   QStringLiteral("VKT-3360")});
            // Qt selects the first entry when items are added to an empty combo box; -1 undoes
            // that, so the operator has to choose a model.
            w->CmbModel->setCurrentIndex(-1);
        }
        if (v)
            v->setStatusPanel(2, state.StepTexts[0]);
    }

    if (keepsRecords(mode)) { // 11
        QString error;
        if (!openDatabase(&error))
            co_return error;
    }

    if (v)
        v->selectCommPort(kFirstCommPort); // 12
    // selectCommPort does not run the list's handler, so it is awaited here. It also runs without
    // a window, as do the other two list handlers.
    co_await CmbCommPort_Click();
    if (!opening->live())
        co_return std::nullopt;
    if (FrmMainView* after = view()) // 13
        after->selectEqPort(kFirstEqPort);
    co_await CmbEqPort_Click();
    if (!opening->live())
        co_return std::nullopt;
    co_await SupplyExchange(protocol::Request::sess(), protocol::CallSite::CalStartSess); // 14
    if (!opening->live())
        co_return std::nullopt;
    setUpTestGrids();                // 15
    if (FrmMainView* after = view()) // 16
        after->selectSpotCount(kStartSpots);
    co_await CmbSpots_Click();
    if (!opening->live())
        co_return std::nullopt;

    // Both pointers were taken before the waits and may be stale, so they are fetched again.
    v = view();
    if (v) // 17
        v->setHeaderText(kSerialBox, state.SerialNumber);
    w = window();
    if (w && mode != StationMode::Full) { // 18
        w->LabPro[0]->hide();
        setTwipsTop(w->LabPro[0], twipsGeometry(w->LabPro[0]).top() - kLabPro0Lift);
        setTwipsTop(w->LabPro[2], twipsGeometry(w->LabPro[2]).top() - kLabPro2Lift);
    }
    // The header boxes are copied into the state so that later procedures can use the texts
    // without the controls.
    if (v) { // 19
        state.EquipmentText = v->headerText(kEquipmentBox);
        state.AmbientText = v->headerText(kAmbientBox);
        state.TesterText = v->headerText(kTesterBox);
    }
    state.ClientModel = QString::fromLatin1(kNoClientModel);
    if (v)
        v->setHeaderText(kClientModelBox, state.ClientModel);
    co_return std::nullopt;
}

void FrmMain::Form_Activate() {
    if (FrmMainWindow* w = window())
        w->Picture1->setFocus(Qt::ActiveWindowFocusReason);
}

void FrmMain::requestClose() {
    if (unloadStarted_)
        return;
    // Set before the coroutine starts, so a further close request cannot launch a second
    // Form_Unload.
    unloadStarted_ = true;
    platform::startDetached("FrmMain.Form_Unload", Form_Unload());
}

// May also be awaited directly, hence the flag is set again here. The token's own flags stop a
// repeated run, or one after endProgram.
QCoro::Task<> FrmMain::Form_Unload() {
    unloadStarted_ = true;
    const supply_session::OpeningToken opening = opening_;
    if (opening->unloading || opening->closed)
        co_return;
    // From here on the only frame that goes out is ENDS: waiting exchanges are abandoned with
    // empty replies, waits end, and procedures that resume find no window and send nothing.
    state.QuitRequested = true;
    opening->unloading = true;
    // Wakes the waits only after both flags are set, so a procedure that resumes already sees that
    // the window is closing.
    state.waker.wake();
    co_await SupplyExchange(protocol::Request::ends(), protocol::CallSite::CalEnds);
    endProgram(0);
}

void FrmMain::endProgram(int code) {
    unloadStarted_ = true; // a close request after this sends nothing
    state.QuitRequested = true;
    opening_->closed = true;
    state.waker.wake();
    // Comes last: the token is closed and the waits are woken before the program is told to end.
    endProgram_(code);
}

} // namespace calibration_wizard
