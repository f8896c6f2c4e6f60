// The wizard buttons of station modes 0-2: Back, "Next   >", "Stop", "Fulfill", the Define step,
// the step durations of mode 0 and the report loop with the PASS/FAIL dialog.

#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/frm_report.h"
#include "calibration_wizard/header_rules.h"
#include "calibration_wizard/step_durations.h"
#include "platform/dialogs.h"
#include "platform/fitted_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

namespace calibration_wizard {

namespace {

using protocol::CallSite;
using protocol::Request;

// Turns presses of the two wizard buttons into a new WizardPosition and, for a forward press, into
// supply traffic and a calibration step. The view takes a snapshot of marks, pictures, caption and
// Back button; helper functions work out the next snapshot, and the view shows it. Steps are
// coroutines, so they keep the opening token and ask stationView() again after a wait instead of
// keeping the old pointer. Verdicts, RunFailed and ReportChoice live in the shared state, through
// which Stop and the report dialog reach a running procedure.
const QString kStationTitle = QStringLiteral("Trimwell");
constexpr float kSoutPause = 0.1f; // s, after each SOUT

// The wizard controls of a FrmMainWindow. A mark's picture is read back from the picture source
// it was copied from.
class WindowStationView : public StationView {
public:
    explicit WindowStationView(FrmMainWindow& window) : window_(&window) {}

    // A destroyed window clears the QPointer, so this view does not match a later window even if
    // that one is created at the same address.
    bool attachedTo(const FrmMainWindow* window) const { return window_ == window; }

    WizardPosition wizardPosition() const override {
        WizardPosition p;
        for (std::size_t i = 0; i < p.marks.size(); ++i) {
            // isHidden() tells whether the mark itself was hidden. isVisible() would also be false
            // while the whole window is not on screen, and the snapshot would lose its marks.
            p.marks[i] = !window_->ImgPro[i]->isHidden();
            p.pictures[i] = shownPicture(i);
        }
        p.caption = window_->Command1[1]->text();
        p.backEnabled = window_->Command1[0]->isEnabled();
        return p;
    }

    // The picture is set before the mark is shown, so a mark does not appear with its previous
    // picture. The caption is set before fitText, which fits the text the button then holds.
    void showWizardPosition(const WizardPosition& p) override {
        for (std::size_t i = 0; i < p.marks.size(); ++i) {
            if (shownPicture(i) != p.pictures[i])
                window_->ImgPro[i]->setPixmap(source(p.pictures[i]));
            window_->ImgPro[i]->setVisible(p.marks[i]);
        }
        window_->Command1[1]->setText(p.caption);
        platform::fitText(window_->Command1[1]);
        window_->Command1[0]->setEnabled(p.backEnabled);
    }

    bool onlyReadChecked() const override { return window_->CekOnlyRead->isChecked(); }
    void setProgressValue(int value) override { window_->ProgressBar1->setValue(value); }
    void focusBack() override { window_->Command1[0]->setFocus(Qt::OtherFocusReason); }
    void focusForward() override { window_->Command1[1]->setFocus(Qt::OtherFocusReason); }
    void focusHeader(int box) override {
        if (box >= 0 && box < static_cast<int>(window_->TxtH.size()))
            window_->TxtH[box]->setFocus(Qt::OtherFocusReason);
    }

private:
    QPixmap source(MarkPicture picture) const {
        return window_->Image1[static_cast<std::size_t>(picture)]->pixmap();
    }
    // Copies of a QPixmap share one cacheKey, so a mark set from Image1[1] is recognised as the
    // cross. A scaled or edited copy would get a new key and be taken for a tick, so marks must be
    // set from source() unchanged.
    MarkPicture shownPicture(std::size_t mark) const {
        const qint64 shown = window_->ImgPro[mark]->pixmap().cacheKey();
        for (MarkPicture picture :
             {MarkPicture::Tick, MarkPicture::Cross, MarkPicture::Hourglass}) {
            if (source(picture).cacheKey() == shown)
                return picture;
        }
        return MarkPicture::Tick; // the design picture
    }

    // The methods use this without a null test; stationView() hands the view out only while the
    // window exists.
    QPointer<FrmMainWindow> window_;
};

// FrmMain's own steps.
class FrmMainStationSteps : public StationStepCalls {
public:
    explicit FrmMainStationSteps(FrmMain& frm) : frm_(frm) {}
    QCoro::Task<> VoltageCalibrationStep() override { return frm_.VoltageCalibrationStep(); }
    QCoro::Task<> CurrentCalibrationStep() override { return frm_.CurrentCalibrationStep(); }
    QCoro::Task<> WriteSerialRows() override { return frm_.WriteSerialRows(); }
    QCoro::Task<> WriteBaseData() override { return frm_.WriteBaseData(); }

private:
    FrmMain& frm_;
};

// Raises LabPro_DblClick for double clicks on the step labels.
class StepLabelClicks : public QObject {
public:
    // The window is the parent and deletes this filter with itself. FrmMain is held by a QPointer
    // because it may be gone first.
    StepLabelClicks(FrmMain& frm, FrmMainWindow& window) : QObject(&window), frm_(&frm) {
        for (std::size_t i = 0; i < window.LabPro.size(); ++i) {
            labels_[i] = window.LabPro[i];
            labels_[i]->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick && frm_) {
            for (std::size_t i = 0; i < labels_.size(); ++i) {
                if (watched == labels_[i])
                    frm_->LabPro_DblClick(static_cast<int>(i));
            }
        }
        // The event is passed on, not swallowed, so the label still handles the double click
        // itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<FrmMain> frm_;
    std::array<QLabel*, 3> labels_{};
};

} // namespace

void connectStationControls(FrmMain& frm, FrmMainWindow& window) {
    // Call once per window: a second filter would run LabPro_DblClick twice for one double click.
    new StepLabelClicks(frm, window);
}

// Null once the opening is no longer live. Otherwise it is the view of the real window if there is
// one, else the attached test view, which may be null as well.
StationView* FrmMain::stationView() const {
    if (!live())
        return nullptr;
    if (window_) {
        auto* current = static_cast<WindowStationView*>(windowStationView_.get());
        // A new window replaces the cached view and destroys the old one, another reason not to
        // keep the pointer across a wait.
        if (!current || !current->attachedTo(window_.data()))
            windowStationView_ = std::make_unique<WindowStationView>(*window_);
        return windowStationView_.get();
    }
    return testStationView_;
}

// Only the pointer is stored; the caller keeps the view alive while it is attached.
void FrmMain::attachStationView(StationView* view) {
    testStationView_ = view;
}

// An injected set of steps wins; FrmMain's own adapter is created on first use and then kept.
StationStepCalls& FrmMain::stationStepCalls() {
    if (stepCalls_)
        return *stepCalls_;
    if (!ownStepCalls_)
        ownStepCalls_ = std::make_unique<FrmMainStationSteps>(*this);
    return *ownStepCalls_;
}

void FrmMain::clearVerdicts() {
    // A new unit starts with no verdict, so a step marked done by hand cannot print the previous
    // unit's.
    state.VoltPassed = false;
    state.CurrPassed = false;
    state.Passed = false;
}

// Index 0 is Back, any other index the forward button, whose caption alone decides between Next,
// Stop and Fulfill. Whoever writes that caption therefore also sets what the next press does.
QCoro::Task<> FrmMain::StationCommand1_Click(int index) {
    const supply_session::OpeningToken opening = opening_;
    StationView* sv = stationView();
    FrmMainView* v = view();
    if (!sv || !v)
        co_return;
    const WizardPosition at = sv->wizardPosition();
    bool defaultPointer = true;
    if (index == 0) {
        const BackOutcome back = backPress(at, state.Mode, state.StepTexts);
        sv->showWizardPosition(back.position);
        if (back.statusText)
            v->setStatusPanel(2, *back.statusText);
        if (back.focusBack)
            sv->focusBack();
    } else {
        switch (forwardPress(at.caption)) {
        case ForwardPress::Next:
            defaultPointer = co_await nextPressed(*sv, *v);
            break;
        case ForwardPress::Stop:
            sv->showWizardPosition(stopPress(at, state.Mode));
            // The step under way is a separate, suspended coroutine. Stop does not cancel it: the
            // flag ends its Delay, and the step then has to notice the flag.
            state.RunFailed = true;
            break;
        case ForwardPress::Fulfill: {
            sv->showWizardPosition(firstStep(at, state.Mode));
            clearVerdicts();
            // The guard lives to the end of this block, so it covers the whole serial number read.
            const ProcedureUnderWay read(*this, SupplyProcedure::Brief);
            co_await ReadSerialNumber();
            break;
        }
        case ForwardPress::Nothing:
            break;
        }
    }
    if (!opening->live())
        co_return;
    if (FrmMainView* after = view(); after && defaultPointer)
        after->setBusyCursor(false);
}

// Returns whether the caller should restore the default pointer. This is true on every path here
// except when defineStep answers false.
QCoro::Task<bool> FrmMain::nextPressed(StationView& sv, FrmMainView& v) {
    const supply_session::OpeningToken opening = opening_;
    std::array<QString, 5> header;
    for (std::size_t box = 0; box < header.size(); ++box)
        header[box] = v.headerText(static_cast<int>(box));
    if (const std::optional<HeaderGap> gap = headerGap(header)) {
        // A gap without a message is filled with its default text, one with a message sends the
        // operator to the box. Either way the press ends here, so one press deals with one gap and
        // Next has to be pressed again.
        if (gap->message.isEmpty()) {
            v.setHeaderText(gap->box, gap->defaultText);
        } else {
            platform::dialogs().message(window(), gap->message, kStationTitle);
            if (StationView* after = stationView())
                after->focusHeader(gap->box);
        }
        co_return true;
    }

    // The press owns the supply from here: no editor transfer starts between its SOUT and the
    // step it runs.
    const ProcedureUnderWay step(*this, SupplyProcedure::Step);
    // Position and action are worked out together before the first wait. The new marks and caption
    // show at once, while the action is carried out only after SOUT and the pause.
    const NextOutcome next = nextPress(sv.wizardPosition(), state.Mode);
    sv.showWizardPosition(next.position);
    co_await SupplyExchange(Request::sout(protocol::Output::On), CallSite::CalWizardSout);
    co_await Delay(kSoutPause);
    if (!opening->live())
        co_return true;
    switch (next.action) {
    case NextAction::Rewind:
        if (StationView* after = stationView())
            after->focusForward();
        break;
    case NextAction::Current:
        co_await stationStepCalls().CurrentCalibrationStep();
        break;
    case NextAction::Voltage:
        co_await stationStepCalls().VoltageCalibrationStep();
        break;
    case NextAction::Define:
        co_return co_await defineStep();
    case NextAction::None:
        break;
    }
    co_return true;
}

// Takes one of three ways: read only, no model chosen, or DefineDut. The first and last meet at
// the end, where the mark gets its verdict; without a model the step stops early.
QCoro::Task<bool> FrmMain::defineStep() {
    const supply_session::OpeningToken opening = opening_;
    StationView* sv = stationView();
    if (!sv)
        co_return true;
    if (sv->onlyReadChecked()) {
        WizardPosition p = sv->wizardPosition();
        p.pictures[kDefineStep] = MarkPicture::Hourglass;
        p.marks[kDefineStep] = true;
        sv->showWizardPosition(p);
        co_await ReadSerialNumber();
        if (!opening->live())
            co_return true;
        co_await IdentifySupply(2);
        if (!opening->live())
            co_return true;
        if (StationView* after = stationView()) {
            p = after->wizardPosition();
            p.backEnabled = true;
            // The position is read afresh after the waits and only two fields are changed, so
            // changes made to the marks in the meantime survive.
            p.caption = kNextCaption;
            after->showWizardPosition(p);
        }
    } else if (state.ModelIndex < 0) {
        platform::dialogs().message(window(), QStringLiteral("Plese select ' Max Output V & I ' ."),
                                    kStationTitle);
        if (StationView* after = stationView()) {
            // Putting the Next caption back lets the operator choose a model and press again.
            WizardPosition p = after->wizardPosition();
            p.caption = kNextCaption;
            after->showWizardPosition(p);
        }
        // The only false answer: StationCommand1_Click then leaves the pointer as it is.
        co_return false;
    } else {
        co_await DefineDut();
        if (!opening->live())
            co_return true;
    }
    if (StationView* after = stationView()) {
        // An empty FailureMessage gives the tick, any text the cross. Back is enabled only if the
        // Define mark is still on screen, as a press during the step may have removed it.
        WizardPosition p = after->wizardPosition();
        p.pictures[kDefineStep] =
            state.FailureMessage.isEmpty() ? MarkPicture::Tick : MarkPicture::Cross;
        p.backEnabled = p.marks[kDefineStep];
        p.caption = kNextCaption;
        after->showWizardPosition(p);
        after->setProgressValue(0);
    }
    co_return true;
}

QCoro::Task<> FrmMain::DefineDut() {
    const supply_session::OpeningToken opening = opening_;
    // When defineStep calls this, nextPressed already holds a guard of the same kind, so guards
    // have to nest.
    const ProcedureUnderWay define(*this, SupplyProcedure::Step);
    if (StationView* sv = stationView()) {
        WizardPosition p = sv->wizardPosition();
        p.pictures[kDefineStep] = MarkPicture::Hourglass;
        // Only the first mark stays: defining the supply starts the sequence over, so marks of
        // later steps go.
        p.marks = {true, false, false};
        sv->showWizardPosition(p);
    }
    co_await SupplyExchange(Request::sout(protocol::Output::On), CallSite::CalDefineSout);
    co_await Delay(kSoutPause);
    StationView* sv = stationView();
    if (!opening->live() || !sv)
        co_return;
    // Asked again although defineStep has tested it, because the box can be ticked during the
    // waits above.
    if (sv->onlyReadChecked()) {
        WizardPosition p = sv->wizardPosition();
        p.marks[kDefineStep] = true;
        p.backEnabled = true;
        p.caption = kNextCaption;
        sv->showWizardPosition(p);
        co_return;
    }
    // Only mode Full writes to the supply. The other modes end here, and defineStep still sets the
    // mark from FailureMessage.
    if (state.Mode != StationMode::Full)
        co_return;
    const auto start = clock_.now();
    // Cleared before the first write, so a failure or Stop during WriteSerialRows is seen below
    // and WriteBaseData is skipped. Start-up leaves the flag true, which would otherwise skip it
    // too.
    state.RunFailed = false;
    co_await stationStepCalls().WriteSerialRows();
    if (!opening->live())
        co_return;
    if (!state.RunFailed) {
        co_await stationStepCalls().WriteBaseData();
        if (!opening->live())
            co_return;
    }
    RecordStepDuration(StepDuration::Define, start);
    // The stored client model follows the header's; a serial number without a record has none
    // to update.
    QString error;
    // Three outcomes: a text goes into the header box, an error is shown, and neither of them
    // means there was no record to update.
    const std::optional<QString> stored =
        updateStoredClientModel(Db.get(), state.SerialNumber, state.ClientModel, &error);
    if (stored) {
        if (FrmMainView* v = view())
            v->setHeaderText(kClientModelBox, *stored);
    } else if (!error.isEmpty()) {
        platform::dialogs().message(window(), error, kStationTitle);
    }
}

void FrmMain::RecordStepDuration(StepDuration step, platform::Clock::time_point start) {
    if (state.Mode != StationMode::Full || state.SerialNumber.isEmpty())
        return;
    const float minutes = stepMinutes(start, clock_.now());
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // durations.
    if (!(minutes > 0))
        return;
    const QString& field = step == StepDuration::Define    ? kDefineDurationField
                           : step == StepDuration::Voltage ? kVoltageDurationField
                                                           : kCurrentDurationField;
    QString error;
    storeStepDuration(
        Db.get(), state.SerialNumber, field, minutes, [this] { return SaveSnRecord(); }, &error);
    if (!error.isEmpty())
        platform::dialogs().message(window(), error, kStationTitle);
}

// Shows the dialog until its choice is something other than Print. Choices of 1, 1 and 0 print
// twice and show it three times; 2 returns the wizard to its first step for a new unit and ends
// the loop.
QCoro::Task<> FrmMain::ReportLoop() {
    const supply_session::OpeningToken opening = opening_;
    state.ReportChoice = 1;
    while (state.ReportChoice == 1) {
        if (!report_) {
            // One dialog serves all rounds and is rebuilt only if it has gone, for example with
            // its window. It is also the context of the connection below, so deleting it earlier
            // drops that connection and it is not deleted twice.
            auto* dialog = new FrmReport(state.ReportPassed, state.ReportChoice, window());
            // Without a window to own it, it goes with this object.
            if (!dialog->parent())
                connect(this, &QObject::destroyed, dialog, [dialog] { delete dialog; });
            report_ = dialog;
        }
        reportDialogs().showModal(*static_cast<FrmReport*>(report_.data()));
        // The window can be closed while the dialog is up, so the token is tested before the
        // choice is used.
        if (!opening->live())
            co_return;
        if (state.ReportChoice == 1) {
            co_await CmdPrint_Click();
            if (!opening->live())
                co_return;
        } else if (state.ReportChoice == 2) {
            if (StationView* sv = stationView())
                sv->showWizardPosition(firstStep(sv->wizardPosition(), state.Mode));
            clearVerdicts();
        }
    }
}

// Changes only what the wizard shows: nothing is sent to the supply and the stored verdicts stay
// as they are.
void FrmMain::LabPro_DblClick(int index) {
    if (StationView* sv = stationView())
        sv->showWizardPosition(labelDoubleClick(sv->wizardPosition(), index));
}

} // namespace calibration_wizard
