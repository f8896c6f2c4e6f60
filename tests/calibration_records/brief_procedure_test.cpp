// Brief procedures the operator starts between steps (a port choice, REFRESH's and the spot
// list's identification, Fulfill's and CmdReadSN's serial-number reads) have the supply to
// themselves: pressed while one runs, the wizard's buttons, REFRESH, the editor's transfers, a
// grid's Setting double click, CmdReadSN and the spot list send nothing, now or later, and move
// nothing; the port lists stay usable. Each case holds the procedure at an exchange the supply
// leaves unanswered until the presses are done, and shows by the supply's traffic, ended by a
// marker, that only the procedure's own frames went out. A newer supply-port choice ends any of
// them: only the newest read and identification go on, on the supply of the chosen port.

#include "calibration_records/frm_main_test_area.h"
#include "calibration_records/test_grid.h"
#include "calibration_wizard/header_rules.h"
#include "emulators/fault_plan.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/emulated_bus.h"
#include "tests/support/holdable_clock.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait_until.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace brief_procedure_test {

using namespace std::chrono_literals;
using namespace calibration_wizard;
using calibration_records::FrmMainTestArea;
using calibration_records::testAreaOf;
using test_support::runTask;
using test_support::waitUntil;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

using Frames = std::vector<std::string>;
const Frames kSerialRows = {"GEEP00156", "GEEP00157", "GEEP00158", "GEEP00159"};

Frames operator+(Frames a, const Frames& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

FrmMainTestArea& areaOf(TrimwellRun& run) {
    return *testAreaOf(run.frm());
}

// What the operator can press: a control (null for a list, which the operator cannot click
// here) and the handler it runs, which must return at once.
struct Press {
    const char* name;
    std::function<QWidget*(WindowControls&)> control;
    std::function<QCoro::Task<>(TrimwellRun&)> handler;
};

const std::vector<Press> kWizardPresses = {
    {"the wizard button", [](WindowControls& w) { return w.Command1[1]; },
     [](TrimwellRun& r) { return r.frm().Command1_Click(1); }},
};

const std::vector<Press> kStationPresses = {
    {"\"Next   >\"", [](WindowControls& w) { return w.Command1[1]; },
     [](TrimwellRun& r) { return r.frm().Command1_Click(1); }},
    {"Back", [](WindowControls& w) { return w.Command1[0]; },
     [](TrimwellRun& r) { return r.frm().Command1_Click(0); }},
    {"Read", [](WindowControls& w) { return w.CmdRead; },
     [](TrimwellRun& r) { return r.frm().CmdRead_Click(); }},
    {"Write", [](WindowControls& w) { return w.CmdWrite; },
     [](TrimwellRun& r) { return r.frm().CmdWrite_Click(); }},
    {"Clear", [](WindowControls& w) { return w.CmdClear; },
     [](TrimwellRun& r) { return r.frm().CmdClear_Click(); }},
    {"the single row's Write", [](WindowControls& w) { return w.CmdWrite_a_R; },
     [](TrimwellRun& r) { return r.frm().CmdWrite_a_R_Click(); }},
    {"EEP", [](WindowControls& w) { return w.CekEEP; },
     [](TrimwellRun& r) { return r.frm().CekEEP_Click(true); }},
    {"CmdReadSN", [](WindowControls& w) { return w.CmdReadSN; },
     [](TrimwellRun& r) { return areaOf(r).records().CmdReadSN_Click(); }},
    {"a Setting double click", [](WindowControls&) { return nullptr; },
     [](TrimwellRun& r) {
         areaOf(r).FGridV().setCurrentCell(calibration_records::kFirstDataRow,
                                           int(calibration_records::GridColumn::Setting));
         return areaOf(r).FGridV_DblClick();
     }},
    {"the spot list", [](WindowControls&) { return nullptr; },
     [](TrimwellRun& r) { return r.frm().CmbSpots_Click(); }},
};

struct BriefCase {
    const char* name;
    StationMode mode;
    // The window as the operator leaves it before starting the procedure.
    std::function<void(TrimwellRun&)> prepare;
    std::function<QCoro::Task<>(TrimwellRun&)> start;
    const char* held; // the frame the supply leaves unanswered while the presses are made
    Frames frames;    // everything the procedure sends
    QString caption;  // the forward button's once it has ended
    QStringList messages;
};

void PrintTo(const BriefCase& c, std::ostream* out) {
    *out << c.name;
}

// The window's waits run fast; the exchanges keep their slowed time-outs.
RunOptions briefRunOptions() {
    RunOptions options;
    options.pacing = false;
    options.timeFactor = 25;
    return options;
}

// The run started and left as the case's operator leaves it before the procedure.
testing::AssertionResult prepared(TrimwellRun& run, const BriefCase& c) {
    if (const auto error = run.start())
        return testing::AssertionFailure() << "start-up failed: " << error->toStdString();
    c.prepare(run);
    if (!run.settled())
        return testing::AssertionFailure() << "the preparation did not settle";
    return testing::AssertionSuccess();
}

// Starts the case's procedure with the supply disturbing the reply to its held frame as `fault`
// says ("silence", "hold").
QCoro::Task<> startHeld(TrimwellRun& run, const BriefCase& c, const std::string& fault) {
    const std::string heldWord = std::string(c.held).substr(0, 4);
    run.bus().supply(0).setFaults(emulators::parseFaultPlan(fault + ",times=1,only=" + heldWord));
    return c.start(run);
}

// The procedure's held frame has reached the supply.
bool heldFrameSent(const TrimwellRun& run, const BriefCase& c) {
    const Frames frames = run.frames();
    return std::find(frames.begin(), frames.end(), c.held) != frames.end();
}

// Every header box filled, so that "Next   >" would go on to its step.
void fillHeader(TrimwellRun& run) {
    WindowControls& w = run.window();
    w.TxtH[kClientModelBox]->setText(QStringLiteral("CM-7"));
    w.TxtH[kEquipmentBox]->setText(QStringLiteral("34401A"));
    w.TxtH[kAmbientBox]->setText(QStringLiteral("25"));
    w.TxtH[kTesterBox]->setText(QStringLiteral("K512-031"));
}

QCoro::Task<> chooseFirstPort(TrimwellRun& run) {
    run.window().CmbCommPort->setCurrentIndex(0);
    return run.frm().CmbCommPort_Click();
}

const BriefCase kCases[] = {
    // The operator chooses the port again with "START  >" on the button; identification then
    // finds no answer and sets "REFRESH".
    {"APortChoiceInTheWizard",
     StationMode::Wizard,
     [](TrimwellRun&) {},
     chooseFirstPort,
     "GMAX00",
     kSerialRows + Frames{"GMAX00"},
     QStringLiteral("REFRESH"),
     {}},
    // REFRESH pressed twice: one identification.
    {"RefreshInTheWizard", StationMode::Wizard,
     [](TrimwellRun& r) { r.window().Command1[1]->setText(QStringLiteral("REFRESH")); },
     [](TrimwellRun& r) { return r.frm().Command1_Click(1); }, "GMAX00", Frames{"GMAX00"},
     QStringLiteral("REFRESH"), QStringList{QStringLiteral("Connection fial !")}},
    // A supply finished: "Fulfill" goes back to the first step and reads the next serial number.
    {"FulfillsSerialNumberRead",
     StationMode::Full,
     [](TrimwellRun& r) {
         fillHeader(r);
         for (QLabel* mark : r.window().ImgPro)
             mark->show();
         r.window().Command1[0]->setEnabled(true);
         r.window().Command1[1]->setText(QStringLiteral("Fulfill"));
     },
     [](TrimwellRun& r) { return r.frm().Command1_Click(1); },
     "GEEP00156",
     kSerialRows,
     QStringLiteral("Next   >"),
     {}},
    {"APortChoiceAtTheLineStation",
     StationMode::Line,
     fillHeader,
     chooseFirstPort,
     "GMAX00",
     kSerialRows + Frames{"GMAX00"},
     QStringLiteral("Next   >"),
     {}},
    {"TheSpotListsIdentification",
     StationMode::VerifyOnly,
     [](TrimwellRun& r) {
         fillHeader(r);
         r.window().CmbSpots->setCurrentIndex(0);
     },
     [](TrimwellRun& r) { return r.frm().CmbSpots_Click(); },
     "GMAX00",
     Frames{"GMAX00"},
     QStringLiteral("Next   >"),
     {}},
    {"CmdReadSNsSerialNumberRead",
     StationMode::Full,
     fillHeader,
     [](TrimwellRun& r) { return areaOf(r).records().CmdReadSN_Click(); },
     "GEEP00156",
     kSerialRows,
     QStringLiteral("Next   >"),
     {}},
};

class PressesDuringABriefProcedure : public testing::TestWithParam<BriefCase> {};

TEST_P(PressesDuringABriefProcedure, SendNothingAndLeaveWhatItShows) {
    const BriefCase& c = GetParam();
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    for (int i = 0; i < c.messages.size(); ++i)
        dialogs.answer(platform::Answer::Ok);
    TrimwellRun run(c.mode, briefRunOptions());
    ASSERT_TRUE(prepared(run, c));
    WindowControls& w = run.window();
    run.bus().clearTraffic();

    test_support::HoldableClock clock;
    clock.hold();
    auto procedure = startHeld(run, c, "silence");
    ASSERT_FALSE(procedure.isReady());
    ASSERT_TRUE(waitUntil([&] { return heldFrameSent(run, c); }));

    EXPECT_TRUE(w.CmbCommPort->isEnabled()) << "a newer port choice may take over";
    const WizardPosition before = c.mode == StationMode::Wizard
                                      ? WizardPosition{}
                                      : run.frm().stationView()->wizardPosition();
    for (const Press& press : c.mode == StationMode::Wizard ? kWizardPresses : kStationPresses) {
        SCOPED_TRACE(press.name);
        if (auto* button = qobject_cast<QAbstractButton*>(press.control(w)))
            button->click();
        auto handler = press.handler(run);
        EXPECT_TRUE(handler.isReady()) << "returns at once";
        runTask(std::move(handler));
    }
    if (c.mode != StationMode::Wizard) {
        const WizardPosition after = run.frm().stationView()->wizardPosition();
        EXPECT_EQ(after.caption, before.caption);
        EXPECT_EQ(after.marks, before.marks);
        EXPECT_EQ(after.backEnabled, before.backEnabled);
    }

    clock.release();
    runTask(std::move(procedure), 30s);
    ASSERT_TRUE(run.settled());
    EXPECT_EQ(run.frames(), c.frames);
    EXPECT_EQ(w.Command1[1]->text(), c.caption);
    EXPECT_EQ(dialogs.texts(), c.messages);
    EXPECT_TRUE(w.CmbCommPort->isEnabled());
    EXPECT_TRUE(w.CmdRead->isEnabled() || c.mode == StationMode::Wizard);
}

INSTANTIATE_TEST_SUITE_P(During, PressesDuringABriefProcedure, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BriefCase>& info) {
                             return std::string(info.param.name);
                         });

// A supply-port choice while a brief procedure waits for its reply (held by the supply until the
// test lets it go), choosing the same port again or another one with another supply: the
// procedure ends, sending and showing nothing more (no "Connection fial !" after REFRESH), and
// the newest read and identification go out alone: the serial rows 156-159 once each, then GMAX,
// the same port's only after the reply the ended procedure awaited. The serial number and the
// ratings shown are those of the chosen port's supply; the newest read keeps the busy pointer to
// its end; a spot list's identification that was ended has its labels shown from the newest
// ratings. The exchanges' clock stands still from the procedure's frame on, so no time-out
// passes however busy the machine: every reply the newest choice awaits comes.
class APortChoice : public testing::TestWithParam<std::tuple<BriefCase, bool>> {};

// The shapes a window's pointer takes, in order.
class PointerLog : public QObject {
public:
    explicit PointerLog(QWidget& window) : window_(window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::CursorChange)
            shapes.push_back(window_.cursor().shape());
        return false;
    }
    std::vector<Qt::CursorShape> shapes;

private:
    QWidget& window_;
};

TEST_P(APortChoice, EndsTheBriefProcedureUnderWay) {
    const auto& [c, otherPort] = GetParam();
    test_support::ScriptedDialogs dialogs;
    test_support::UseDialogs use(dialogs);
    TrimwellRun run(c.mode, briefRunOptions());
    ASSERT_TRUE(prepared(run, c));
    WindowControls& w = run.window();
    emulators::BusOptions unpaced;
    unpaced.pacing = false;
    std::optional<test_support::EmulatedBus> other;
    if (otherPort) {
        other.emplace(std::vector<std::string>{"00:40V/5A,serial=XYZ789"}, unpaced);
        other->pointComPort(3);
    }
    test_support::EmulatedBus& chosen = otherPort ? *other : run.bus();
    // What the chosen port's supply received after the choice.
    std::size_t beforeChoice = 0;
    const auto chosenFrames = [&] {
        Frames frames = trimwell_test::framesOf(chosen);
        frames.erase(frames.begin(), frames.begin() + long(otherPort ? 0 : beforeChoice));
        return frames;
    };
    run.bus().clearTraffic();

    test_support::HoldableClock clock;
    clock.hold();
    auto procedure = startHeld(run, c, "hold");
    ASSERT_TRUE(waitUntil([&] { return heldFrameSent(run, c); }));
    beforeChoice = run.frames().size();
    // The newest read's second row waits too, so that the pointer is seen in the middle of it.
    const char* newestHeld = "hold,only=GEEP,after=1,times=1";
    if (otherPort)
        chosen.supply(0).setFaults(emulators::parseFaultPlan(newestHeld));
    const PointerLog pointer(w.widget);
    w.CmbCommPort->setCurrentIndex(otherPort ? 2 : 0);
    auto choice = run.frm().CmbCommPort_Click();
    runTask(std::move(procedure));
    if (!otherPort) {
        // The same supply still owes the ended procedure its reply; the line holds the newest
        // read's first frame for it.
        ASSERT_TRUE(waitUntil([&] { return run.frm().Comm1().line().replyOutstanding(); }));
        chosen.supply(0).setFaults(emulators::parseFaultPlan(newestHeld));
        chosen.bus().releaseHeldReply();
    }
    ASSERT_TRUE(waitUntil([&] {
        const Frames frames = chosenFrames();
        return std::find(frames.begin(), frames.end(), "GEEP00157") != frames.end();
    }));
    EXPECT_EQ(w.widget.cursor().shape(), Qt::BusyCursor) << "the newest read has the pointer";
    chosen.bus().releaseHeldReply();
    runTask(std::move(choice), 30s);
    ASSERT_TRUE(run.settled());
    ASSERT_TRUE(chosen.receiveEverythingWritten());

    EXPECT_EQ(chosenFrames(), kSerialRows + Frames{"GMAX00"});
    if (otherPort) {
        EXPECT_EQ(run.frames().size(), beforeChoice) << "nothing more to the first port";
    } else {
        EXPECT_TRUE(test_support::takenAfterTheReply(run.bus().traffic(),
                                                     std::string(c.held) + "\r", "GEEP00156\r"));
    }
    // From the choice on, the pointer is busy, and turns back once, when the newest read ends.
    std::vector<Qt::CursorShape> turns = pointer.shapes;
    turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
    EXPECT_EQ(turns, (std::vector<Qt::CursorShape>{Qt::BusyCursor, Qt::ArrowCursor}));
    EXPECT_EQ(dialogs.texts(), QStringList());

    const FrmMainState& state = run.frm().state;
    EXPECT_EQ(w.TxtH[kSerialBox]->text(), otherPort ? "XYZ789" : "ABC123");
    EXPECT_EQ(state.RatingText, otherPort ? "40V/5A" : "20V/10A");
    if (c.mode == StationMode::Wizard) {
        EXPECT_EQ(w.StatusPanels[2]->text(), state.RatingText);
        EXPECT_EQ(w.Command1[1]->text(), "START  >");
    } else {
        EXPECT_TRUE(w.widget.windowTitle().contains(state.RatingText));
    }
    if (std::string_view(c.name) == "TheSpotListsIdentification") {
        // Five spots: the first spot's labels from the newest ratings.
        EXPECT_EQ(w.LVT[0]->text(), otherPort ? "8.0V" : "4.0V");
        EXPECT_EQ(w.LCT[0]->text(), otherPort ? "1.00A" : "2.00A");
    }
}

INSTANTIATE_TEST_SUITE_P(During, APortChoice,
                         testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const testing::TestParamInfo<APortChoice::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "ChoosingAnotherPort"
                                                             : "ChoosingTheSamePort");
                         });

} // namespace brief_procedure_test
