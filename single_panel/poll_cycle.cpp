#include "single_panel/poll_cycle.h"

#include "platform/number_text.h"
#include "platform/scope_guard.h"
#include "protocol/replies.h"
#include "single_panel/panel_numbers.h"
#include "single_panel/poll_rules.h"
#include "supply_session/supply_session.h"

namespace single_panel {

using protocol::CallSite;
using protocol::Request;

namespace {

constexpr float kPauseSeconds = 0.1f; // after a toggle, between a step's voltage and current

} // namespace

QCoro::Task<> PollCycle::run(OpeningToken opening) {
    // Ticks are skipped, not queued, while an exchange or an earlier cycle runs.
    if (!opening || !opening->live() || opening->pollRunning || host_.lineBusy())
        co_return;
    // The mark lives in the token, which this frame holds: releasing it touches nothing else,
    // also when the panel has gone meanwhile, and it is released however the cycle ends.
    const platform::UnderWay running(opening->pollRunning);
    const Ticket ticket{opening, opening->connection};
    co_await cycle(ticket);
}

QCoro::Task<> PollCycle::cycle(const Ticket& ticket) {
    // Typed set values go out in the very next cycle, voltage before current, one per cycle.
    if (s_.SetPending[0] || s_.SetPending[1]) {
        co_await sendTyped(ticket);
        co_return;
    }
    // Mouse-stepped values wait for phase 3, so that no front-panel reading mirrors the
    // supply's old set values over them.
    if ((s_.LcdSetPending[0] || s_.LcdSetPending[1]) &&
        s_.PollPhase.counter == poll_rules::kMouseStepPhase) {
        co_await sendMouseSteps(ticket);
        co_return;
    }
    if (!co_await sendOutputToggle(ticket))
        co_return;
    if (!co_await sendExternalStep(ticket))
        co_return;

    QString reply;
    bool accepted = false;
    const bool programRunning = host_.runStopCaption() == RunStopCaption::Stop;
    if (poll_rules::frontPanelDue(s_.PollPhase.counter, s_.LcdSetPending, programRunning)) {
        // With no supply identified nothing is sent, and the reading counts as failed.
        if (s_.MaxV != 0) {
            reply = co_await host_.FutComm(Request::gpal(), CallSite::PollGpal);
            if (!ticket.current())
                co_return;
            s_.LastReply = reply;
        }
        s_.PollPhase.counter = poll_rules::kCounterAfterFrontPanel;
        if (auto panel = protocol::parseGpal(supply_session::replyBytes(reply))) {
            applyFrontPanel(*panel);
            accepted = true;
        }
    } else {
        s_.PollPhase.counter = poll_rules::counterAfterMeasuredValues(s_.PollPhase.counter);
        reply = co_await host_.FutComm(Request::getd(), CallSite::PollGetd);
        if (!ticket.current())
            co_return;
        s_.LastReply = reply;
        accepted = applyMeasuredValues(reply);
    }

    r_.ReadWatt = poll_rules::powerText(r_.ReadVolt, r_.ReadCurr);
    showReading(accepted);
}

QCoro::Task<bool> PollCycle::exchange(const Ticket& ticket, Request request, CallSite site) {
    const QString reply = co_await host_.FutComm(std::move(request), site);
    if (!ticket.current())
        co_return false;
    s_.LastReply = reply;
    co_return true;
}

QCoro::Task<> PollCycle::sendTyped(const Ticket& ticket) {
    // The mark is taken before the exchange, so that a request made meanwhile stays pending.
    if (s_.SetPending[0]) {
        s_.SetPending[0] = false;
        if (auto units = poll_rules::typedVoltUnits(host_.setValueBoxText(0), s_.Uvl))
            co_await exchange(ticket, *Request::volt(*units), CallSite::PollVolt);
    } else {
        s_.SetPending[1] = false;
        if (auto units = poll_rules::typedCurrUnits(host_.setValueBoxText(1), s_.MaxC))
            co_await exchange(ticket, *Request::curr(*units), CallSite::PollCurr);
    }
}

QCoro::Task<> PollCycle::sendMouseSteps(const Ticket& ticket) {
    if (s_.LcdSetPending[0]) {
        s_.LcdSetPending[0] = false;
        if (auto units = poll_rules::shownVoltUnits(s_.SetVText)) {
            if (!co_await exchange(ticket, *Request::volt(*units), CallSite::PollVolt))
                co_return;
        }
    }
    if (s_.LcdSetPending[1]) {
        s_.LcdSetPending[1] = false;
        if (auto units = poll_rules::shownCurrUnits(s_.SetCText))
            co_await exchange(ticket, *Request::curr(*units), CallSite::PollCurr);
    }
}

QCoro::Task<bool> PollCycle::sendOutputToggle(const Ticket& ticket) {
    if (!s_.OutputTogglePending)
        co_return true;
    s_.OutputTogglePending = false;
    // The direction comes from the picture at this moment: a switch shown on is switched off.
    const bool switchOff = showsOutputOn(s_.ImageOnOff);
    const auto output = switchOff ? protocol::Output::Off : protocol::Output::On;
    if (!co_await exchange(ticket, Request::sout(output), CallSite::PollSout))
        co_return false;
    co_await host_.Delay(kPauseSeconds);
    if (!ticket.current())
        co_return false;
    s_.ImageOnOff = switchOff ? PictureItem::OutputOffHover : PictureItem::OutputOnHover;
    host_.showOutputSwitch();
    host_.setOutputSwitchTooltip(/*clickTurnsOn=*/switchOff);
    co_return true;
}

QCoro::Task<bool> PollCycle::sendExternalStep(const Ticket& ticket) {
    // A mark that names no row of a running program (one left by a Stop) is dropped.
    const std::optional<int> step = external_.takeDueStep();
    if (!step)
        co_return true;
    const int row = *step;
    if (auto units = poll_rules::shownVoltUnits(host_.externalStepCell(row, 1))) {
        if (!co_await exchange(ticket, *Request::volt(*units), CallSite::ExtStepVolt))
            co_return false;
    }
    co_await host_.Delay(kPauseSeconds);
    if (!ticket.current())
        co_return false;
    if (auto units = poll_rules::shownCurrUnits(host_.externalStepCell(row, 2))) {
        if (!co_await exchange(ticket, *Request::curr(*units), CallSite::ExtStepCurr))
            co_return false;
    }
    co_return true;
}

void PollCycle::applyFrontPanel(const protocol::GpalReply& panel) {
    const auto text = [](const std::string& digits) { return QString::fromStdString(digits); };

    if (!s_.SkipPanelRead) {
        s_.PanelVolt = poll_rules::displayNumber(text(panel.voltDisplay), QStringLiteral("0.00"));
        s_.PanelCurr = poll_rules::displayNumber(text(panel.currDisplay), QStringLiteral("0.000"));
    }
    s_.SkipPanelRead = false;

    applyProgramTimer(panel);
    host_.setProgramPictureVisible(!s_.IntProgramRunning);

    if (poll_rules::displayIsReading(s_.PanelVolt)) {
        r_.ReadVolt = poll_rules::displayNumber(s_.PanelVolt, QStringLiteral("0.00"));
        r_.ReadCurr = poll_rules::displayNumber(s_.PanelCurr, QStringLiteral("0.000"));
    }
    if (s_.PanelTimerOn)
        s_.PanelLine3 = text(panel.line3Display);

    // The supply's set values replace both PC set values when either differs, except while a
    // mouse step waits to be sent: a reply already under way when the operator clicked would
    // otherwise overwrite the stepped value, and the step would send the old one.
    s_.PanelSetVolt = text(panel.setVoltDisplay);
    s_.PanelSetCurr = text(panel.setCurrDisplay);
    const double setVolt = platform::leadingNumber(s_.PanelSetVolt);
    const double setCurr = platform::leadingNumber(s_.PanelSetCurr);
    const bool stepPending = s_.LcdSetPending[0] || s_.LcdSetPending[1];
    if (!stepPending &&
        (normalisedNumber(s_.SetVText) != setVolt || normalisedNumber(s_.SetCText) != setCurr)) {
        s_.SetVText = platform::formatNumber(setVolt, QStringLiteral("0.0"));
        s_.SetCText = platform::formatNumber(setCurr, QStringLiteral("0.00"));
        host_.DrawSetValue(0, false);
        host_.DrawSetValue(1, false);
    }

    s_.PanelCcLamp = panel.ccLamp;
    r_.CcMode = s_.PanelCcLamp;

    s_.PanelLockLamp = panel.lockLamp;
    const PictureItem lock = s_.ImageLock;
    if (s_.PanelLockLamp && lock == PictureItem::Unlocked)
        s_.ImageLock = PictureItem::Locked;
    else if (!s_.PanelLockLamp && lock == PictureItem::Locked)
        s_.ImageLock = PictureItem::Unlocked;
    if (s_.ImageLock != lock)
        host_.showLockPicture();

    // The output pictures move within their pairs; a picture under the pointer stays one.
    s_.PanelOutputOff = panel.outputOff;
    const PictureItem output = s_.ImageOnOff;
    if (s_.PanelOutputOff) {
        if (output == PictureItem::OutputOn)
            s_.ImageOnOff = PictureItem::OutputOff;
        else if (output == PictureItem::OutputOnHover)
            s_.ImageOnOff = PictureItem::OutputOffHover;
    } else {
        if (output == PictureItem::OutputOff)
            s_.ImageOnOff = PictureItem::OutputOn;
        else if (output == PictureItem::OutputOffHover)
            s_.ImageOnOff = PictureItem::OutputOnHover;
    }
    if (s_.ImageOnOff != output)
        host_.showOutputSwitch();
}

void PollCycle::applyProgramTimer(const protocol::GpalReply& panel) {
    using program_tables::InternalRunEvent;
    const bool internalPage = host_.currentPage() == Page::InternalTimedProgram;
    // What the supply's timer does to the run state: lit turns Run into Stop on any page, dark
    // ends a Stop on the Internal Timed Program's page.
    const program_tables::InternalRunView before{host_.runStopCaption(), s_.IntProgramRunning};
    const program_tables::InternalRunView after = program_tables::nextInternalRun(
        before, panel.timerLit ? InternalRunEvent::TimerLit : InternalRunEvent::TimerDark,
        internalPage);
    if (panel.timerLit) {
        s_.PanelTimerOn = true;
        s_.PanelTimerA = QString::fromStdString(panel.timerA);
        s_.PanelTimerB = QString::fromStdString(panel.timerB);
        host_.setProgramTimerCaption(
            poll_rules::programTimerCaption(s_.PanelTimerA, s_.PanelTimerB));
        if (after.caption != before.caption)
            host_.setRunStopCaption(after.caption);
        host_.setProgramTimerVisible(!(after.caption == RunStopCaption::Run && internalPage));
        return;
    }
    s_.PanelTimerOn = false;
    host_.setProgramTimerVisible(false);
    if (after.caption != before.caption) {
        // The supply's own program has ended: caption Run and the program's controls back.
        host_.showProgramEnded();
        s_.IntProgramRunning = after.IntProgramRunning;
        host_.UpdateTableButtons();
    }
}

bool PollCycle::applyMeasuredValues(const QString& reply) {
    const auto values = protocol::parseGetd(supply_session::replyBytes(reply));
    if (!values || !values->voltsTimes100 || !values->ampsTimes1000)
        return false;
    r_.ReadVolt = platform::formatNumber(*values->voltsTimes100 / 100.0, QStringLiteral("0.00"));
    r_.ReadCurr = platform::formatNumber(*values->ampsTimes1000 / 1000.0, QStringLiteral("0.000"));
    r_.CcMode = values->constantCurrent;
    return true;
}

void PollCycle::showReading(bool accepted) {
    if (accepted) {
        s_.PollPhase.accepted = true;
        host_.DrawReadout();
        host_.showRegulationMode(r_.CcMode);
        host_.toggleSamplingLamp();
        host_.setDisplayAreaVisible(true);
        return;
    }
    // One failure after an accepted reading is absorbed; the next one shows the supply lost.
    if (!s_.PollPhase.accepted) {
        r_.markLost();
        host_.hideSamplingLamp();
        // The display area goes once the sampler has recorded the missing reading.
        if (s_.LiveLog(0, 0) == DataLog::kNoReading)
            host_.setDisplayAreaVisible(false);
    }
    s_.PollPhase.accepted = false;
}

} // namespace single_panel
