/*
 * Carries out a click on the run button: the current page selects the program, and on the timed
 * pages the caption decides between start and stop. Commands for the supply are planned in full,
 * then sent one at a time through send_, while the external program is handed to its stepper. For
 * the internal program, nextInternalRun() works out caption, flag and controls from each outcome.
 * Because window events run during a wait, each procedure that waits takes the opening guard first
 * and asks it again before it touches the fields or the host.
 */
#include "program_tables/run_stop.h"

#include "platform/number_text.h"
#include "program_tables/cell_numbers.h"

#include <algorithm>
#include <utility>

namespace program_tables {

namespace {

using protocol::CallSite;
using protocol::Request;

// The box's number as a whole number, halves away from zero.
double roundedCycleNumber(const QString& text) {
    // Stays a double so that a very large number can be compared with the limits before any
    // conversion to int.
    return platform::roundHalfAway(plainNumber(text));
}

} // namespace

// "2.5" gives "3", "12000" gives "9999" and "-3" stays "-3".
QString cycleBoxText(const QString& text) {
    // Capped at the top only: a minus sign stays.
    const double number = std::min<double>(roundedCycleNumber(text), kMaxCycleCount);
    // A negative zero also equals 0, so "-0.4" gives "0" without a sign.
    return number == 0 ? QStringLiteral("0") : platform::plainText(number);
}

std::optional<int> cycleCountOf(const QString& text) {
    const double number = roundedCycleNumber(text);
    // Written as a negation so that a NaN, for which both comparisons are false, is refused as
    // well. The test follows the rounding: "9999.4" passes as 9999, while "9999.5" becomes 10000
    // and is refused, although cycleBoxText() would cap it.
    if (!(number >= 0 && number <= kMaxCycleCount))
        return std::nullopt;
    return static_cast<int>(number);
}

std::vector<PlannedExchange> planInternalRun(const ProgramGrid& grid, const QString& cycleText) {
    // Without a data row there is no row 1 for the check below to read.
    if (grid.dataRows() < 1)
        return {};
    // Row 1 must have a time, both as the cells read and as the supply would get it.
    const auto first = stepRecordOf(grid, 1);
    if (!first || (first->minutes == 0 && first->seconds == 0))
        return {};
    const auto cycles = cycleCountOf(cycleText);
    if (!cycles)
        return {};
    TransferPlan upload = planProgramUpload(grid);
    const auto start = Request::runp(*cycles);
    if (!upload.ok() || !start)
        return {};
    // The start command must stay last: runInternal() treats every entry before it as upload. A
    // plan that is not empty therefore has at least two entries.
    upload.exchanges.push_back({CallSite::RunProgram, *start});
    // A member of a local is not moved on return by itself; without std::move the vector would be
    // copied.
    return std::move(upload.exchanges);
}

RunStop::RunStop(RunStopFields fields, RunStopHost& host, Send send, ExternalProgram& external)
    : f_(fields), host_(host), send_(std::move(send)), external_(external) {
    // The callback holds this, so the object must stay in place for as long as the stepper can end
    // a run. A run that ends by itself goes back to row 1, whereas a stop by click shows the row
    // that stop() returns.
    external_.onEnded = [this] {
        host_.showExternalRow(1);
        host_.setRunStopCaption(RunCaption::Run);
        host_.setExternalControlsEnabled(true);
    };
}

// The caption serves as the state here: on the internal page, one that is neither Run nor Stop
// starts nothing and only brings the table buttons up to date.
QCoro::Task<> RunStop::CmdRunStop_Click() {
    if (!f_.Connected)
        co_return;
    switch (host_.currentPage()) {
    case Page::InternalTimedProgram:
        if (host_.runStopCaption() == RunCaption::Run)
            co_await runInternal();
        else if (host_.runStopCaption() == RunCaption::Stop)
            co_await stopInternal();
        else
            host_.UpdateTableButtons();
        break;
    case Page::ExternalTimedProgram:
        runOrStopExternal();
        break;
    case Page::InternalPresetMemory:
        co_await runPreset();
        break;
    default:
        break;
    }
}

void RunStop::showInternal(const InternalRunView& view) {
    f_.IntProgramRunning = view.IntProgramRunning;
    host_.setRunStopCaption(view.caption);
    host_.setInternalControlsEnabled(view.controlsEnabled);
}

QCoro::Task<> RunStop::runInternal() {
    // Taken before the first wait: this object and its host are left alone once the opening
    // has ended.
    const std::function<bool()> live = host_.openingGuard();
    const std::vector<PlannedExchange> plan =
        planInternalRun(host_.grid(GridKind::Program), host_.cycleText(0));
    if (!plan.empty()) {
        // The view starts from what the window shows now, with the controls taken as enabled, and
        // each later event is applied to the result of the one before.
        const InternalRunView idle{host_.runStopCaption(), f_.IntProgramRunning, true};
        InternalRunView view = nextInternalRun(idle, InternalRunEvent::UploadBegins, true);
        // Switched off before the first wait, so that a second click cannot begin another upload
        // while this one is under way.
        host_.setRunStopEnabled(false);
        showInternal(view);
        // The upload rows are sent once each and their replies not examined.
        for (std::size_t i = 0; i + 1 < plan.size(); ++i) {
            // The loop stops one short of the end: with three steps the plan has four entries, and
            // the fourth, RUNP, is left for the tries below. The reply stays in a local until the
            // guard has been asked, because LastReply belongs to the window.
            const QString reply = co_await send_(plan[i].request, plan[i].site);
            if (!live())
                co_return;
            f_.LastReply = reply;
        }
        const std::optional<bool> started =
            co_await tryUntilAccepted(plan.back().request, plan.back().site, live);
        // No value means that the opening ended; false means that the tries ran out, which
        // nextInternalRun() still counts as started.
        if (!started)
            co_return;
        view = nextInternalRun(
            view, *started ? InternalRunEvent::RunpAcknowledged : InternalRunEvent::RunpUnanswered,
            true);
        if (*started)
            host_.setRunStopEnabled(f_.Connected);
        showInternal(view);
    }
    // Also reached with an empty plan, when the click sends nothing and only checks the table,
    // moves the focus and updates the buttons.
    host_.CheckProgramTable();
    host_.focusRunStop();
    host_.UpdateTableButtons();
}

QCoro::Task<> RunStop::stopInternal() {
    const std::function<bool()> live = host_.openingGuard();
    // Set before the first STOP goes out, so the flag is already up during the waits.
    f_.SkipPanelRead = true;
    // The program's controls are off while it runs.
    const InternalRunView before{RunCaption::Stop, f_.IntProgramRunning, false};
    const std::optional<bool> stopped =
        co_await tryUntilAccepted(Request::stop(), CallSite::StopProgram, live);
    if (!stopped)
        co_return;
    if (*stopped) {
        host_.setRunStopEnabled(f_.Connected);
        showInternal(nextInternalRun(before, InternalRunEvent::StopAcknowledged, true));
    } else {
        // Caption and controls stay as they are; only the flag follows the attempt.
        f_.IntProgramRunning =
            nextInternalRun(before, InternalRunEvent::StopUnanswered, true).IntProgramRunning;
    }
    host_.UpdateTableButtons();
}

void RunStop::runOrStopExternal() {
    host_.CheckExternalTable();
    switch (host_.runStopCaption()) {
    case RunCaption::Run: {
        const auto cycles = cycleCountOf(host_.cycleText(1));
        if (!cycles)
            return;
        const RunStopHost& h = host_;
        auto steps = externalStepsOf(h.grid(GridKind::External),
                                     [&h](int row) { return h.outputTicked(row); });
        // Caption and controls change only once the stepper has taken the steps; a refused start
        // leaves them as they were.
        if (!external_.start(std::move(steps), *cycles))
            return;
        host_.setRunStopCaption(RunCaption::Stop);
        host_.setExternalControlsEnabled(false);
        return;
    }
    case RunCaption::Stop: {
        // Stopped first, because the row to show is the result of the stop.
        const int row = external_.stop();
        host_.setRunStopCaption(RunCaption::Run);
        host_.showExternalRow(row);
        host_.setExternalControlsEnabled(true);
        return;
    }
    case RunCaption::Other:
        return;
    }
}

QCoro::Task<> RunStop::runPreset() {
    const std::function<bool()> live = host_.openingGuard();
    const int preset = host_.selectedPreset();
    if (preset == 0)
        co_return;
    const TransferPlan plan = planPresetRun(host_.grid(GridKind::Preset), preset);
    if (!plan.ok())
        co_return;
    // Both references lead into plan, which lives in the coroutine's frame and so outlasts the
    // waits. In the test below an optional that holds false still has a value, so only an ended
    // opening returns there.
    const PlannedExchange& store = plan.exchanges.front();
    const PlannedExchange& recall = plan.exchanges.back();
    // The recall goes out even when no store was acknowledged.
    if (!co_await tryUntilAccepted(store.request, store.site, live))
        co_return;
    // The page may have changed while the exchanges let window events run.
    if (host_.currentPage() != Page::InternalPresetMemory)
        co_return;
    // The outcome is dropped: nothing is touched after this wait, so even an ended opening needs
    // no check.
    co_await tryUntilAccepted(recall.request, recall.site, live);
}

// The parameters are taken by value because the coroutine is suspended between tries and must own
// what it uses afterwards.
QCoro::Task<std::optional<bool>> RunStop::tryUntilAccepted(Request request, CallSite site,
                                                           std::function<bool()> live) {
    const protocol::CallSiteInfo& info = protocol::callSite(site);
    for (int attempt = 0; attempt < info.tries; ++attempt) {
        const QString reply = co_await send_(request, site);
        if (!live())
            co_return std::nullopt;
        // Kept whether or not the reply is accepted, so after a failure the window holds the last
        // try's answer.
        f_.LastReply = reply;
        // A call site without an acceptance rule accepts no reply: all its tries are used and the
        // result is false.
        if (info.acceptance && info.acceptance->accepts(reply.toLatin1().toStdString()))
            co_return true;
    }
    co_return false;
}

} // namespace program_tables
