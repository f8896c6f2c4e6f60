/*
 * Moves the panel from one supply to another as a chain of coroutines that share the window state
 * and the view. CmbAddr_Click stops the poll, lets EndSession release the old supply, switches the
 * address and runs ConnectSupply, which fills the state from the replies and then shows it. ENDS
 * has to go out before the address is switched, because exchanges go to the address set at that
 * moment. The window can close during a wait, so the opening is looked at again before the state
 * or a control is touched.
 */
#include "single_panel/connection.h"

#include "platform/number_text.h"
#include "platform/scope_guard.h"
#include "program_tables/table_validity.h"
#include "single_panel/connect_rules.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace single_panel {

using program_tables::GridKind;
using protocol::CallSite;
using protocol::Request;

// The token is taken by value, so the coroutine holds the opening itself across its waits.
QCoro::Task<> Connection::CmbAddr_Click(OpeningToken opening) {
    if (!opening || !opening->live() || opening->addressChanging)
        co_return;
    // Clears the mark on every way out, early returns and errors included; left set, it would turn
    // away all later choices.
    const platform::UnderWay changing(opening->addressChanging);
    // If "02" is picked while "01" is connecting, the second call returns at the check above, and
    // this loop then sees the list differ from the address in use and goes round again for "02".
    do {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // pending events run once
        if (!opening->live())
            co_return;
        view_.DrawChartGrid();
        view_.switchPoll(false);
        ++opening->connection; // a procedure of the previous supply stops at its next look
        co_await EndSession(opening);
        if (!opening->live())
            co_return;
        // The list is read only now, after the wait for ENDS, so a choice made during that wait is
        // already taken.
        view_.setSupplyAddress(view_.addressListText());
        // An error that ends the connect sequence still leaves the poll running.
        platform::ScopeExit pollAgain([&] {
            if (opening->live())
                view_.switchPoll(true);
        });
        co_await ConnectSupply(opening);
        if (!opening->live())
            co_return;
        pollAgain.runNow();
    } while (view_.addressListText() != view_.supplyAddress());
}

QCoro::Task<> Connection::EndSession(OpeningToken opening) {
    view_.switchSampler(false);
    // The lock picture doubles as the record that the supply accepted SESS; without it there is no
    // remote mode to end.
    if (s_.ImageLock == PictureItem::Locked) {
        const QString reply = co_await view_.FutComm(Request::ends(), CallSite::EndSessionEnds);
        // Also during the unload, which comes here while its opening is no longer live.
        if (opening->closed)
            co_return;
        s_.LastReply = reply;
        if (reply.startsWith(QLatin1String("OK"))) {
            s_.ImageLock = PictureItem::Unlocked;
            view_.showLockPicture();
        }
    }
    view_.setRemoteShown(false);
}

QCoro::Task<> Connection::ConnectSupply(OpeningToken opening) {
    view_.setBusyPointer(true);
    // An error that ends the sequence still gives the pointer back.
    platform::ScopeExit pointerBack([&] {
        if (opening->live())
            view_.setBusyPointer(false);
    });
    // Nothing asked of or read from the previous supply reaches the new one.
    s_.clearPendingActions();
    // Together with the log, the old readings go before the first wait, so that nothing running
    // meanwhile can show them under the new address.
    r_.markLost();
    s_.LiveLog.markEmpty();

    // Roster row of the address.
    const std::optional<RosterEntry> roster = view_.rosterEntry(view_.addressListText());
    // An address without a roster row gets empty texts and is still connected.
    s_.SupplyDescription = roster ? roster->description : QString();
    s_.SupplyLocation = roster ? roster->location : QString();
    view_.showIdentity(s_.SupplyDescription, s_.SupplyLocation);
    view_.showStatusPanels({StatusPanel::Location, StatusPanel::Description});

    // Stays false during the GMAX wait, so that code running meanwhile does not take the new
    // address for an identified supply.
    s_.Connected = false;
    QString reply = co_await view_.FutComm(Request::gmax(), CallSite::ConnectGmax);
    if (!opening->live())
        co_return;
    s_.LastReply = reply;
    const std::optional<Ratings> ratings = ratingsOf(reply);
    s_.Connected = ratings.has_value();

    if (s_.Connected) {
        s_.MaxV = ratings->MaxV;
        s_.MaxC = ratings->MaxC;
        // The panels are drawn from the state, so the ratings must be stored first; Limit follows
        // once GOVP has given its value.
        view_.showStatusPanels(
            {StatusPanel::Address, StatusPanel::MaxV, StatusPanel::MaxC, StatusPanel::Sampling});

        reply = co_await view_.FutComm(Request::govp(), CallSite::ConnectGovp);
        if (!opening->live())
            co_return;
        s_.Uvl = uvlOf(reply);
        view_.showStatusPanels({StatusPanel::Limit});
        view_.setUvlBoxText(platform::shortestText(s_.Uvl) + QLatin1Char('V'));

        reply = co_await view_.FutComm(Request::sess(), CallSite::ConnectSess);
        if (!opening->live())
            co_return;
        s_.LastReply = reply;
        // Without an OK the picture is not set to locked here, but the set-up goes on.
        if (reply.startsWith(QLatin1String("OK"))) {
            s_.ImageLock = PictureItem::Locked;
            view_.showLockPicture();
        }
        view_.setRemoteShown(true);
        view_.setSetValueBoxesEnabled(true);

        co_await view_.ReadProgramFromPS();
        if (!opening->live())
            co_return;
        view_.ResetExternalProgram();
        co_await view_.ReadPresetsFromPS();
        if (!opening->live())
            co_return;

        // Judged only after the program table has been read, since the answer depends on its
        // contents.
        view_.setRunStopEnabled(
            program_tables::timedRunEnabled(view_.tableGrid(GridKind::Program), s_.Connected));
        view_.setTransferButtonsEnabled(true);
        view_.setAxisBoxesEnabled(true);
        setAxisRanges(s_, true);

        reply = co_await view_.FutComm(*Request::geepRow(4), CallSite::ConnectGeepPowerOn);
        if (!opening->live())
            co_return;
        const PowerOnOutput powerOn = powerOnOutputOf(reply);
        // Keeps just the two state characters, unlike the other replies, which are kept whole.
        s_.LastReply = powerOn.field;
        // An unreadable reply tells nothing: neither choice, as without a supply, so that OK
        // writes no guess into the supply.
        view_.setPowerOnChoice(powerOn.on);
    } else {
        view_.setDisplayAreaVisible(false);
        // The zeros carry on: Form_Unload ends a session only when MaxV is above 0, and no set
        // value can be in range of a zero limit.
        s_.MaxC = s_.MaxV = s_.Uvl = 0;
        view_.showStatusPanels({StatusPanel::Address, StatusPanel::MaxV, StatusPanel::MaxC,
                                StatusPanel::Sampling, StatusPanel::Limit});
        for (const GridKind kind : {GridKind::Program, GridKind::External}) {
            view_.tableGrid(kind).cutToHeader();
            view_.showGrid(kind);
        }
        // Follows the cutting of the two program tables, so that the checks are placed for tables
        // without rows.
        view_.PlaceOutputChecks();
        view_.tableGrid(GridKind::Preset).cutToHeader();
        view_.showGrid(GridKind::Preset);
        view_.setRunStopEnabled(false);
        view_.setTransferButtonsEnabled(false);
        view_.setAxisBoxesEnabled(false);
        view_.setSetValueBoxesEnabled(false);
        // Takes the default ranges, because the zeroed ratings would give axes from 0 to 0.
        setAxisRanges(s_, false);
        view_.setPowerOnChoice(std::nullopt);
    }

    // Emptied again so that the sampler started below begins with an empty log, whatever ran
    // during the waits above.
    s_.LiveLog.markEmpty();
    view_.showAxisTexts();
    view_.resetTableNameBoxes();
    view_.switchSampler(true);

    // From here on both cases share the path: without a supply the GETS reply normally holds no
    // set values, which gives "0.0" and "0.00" and boxes not marked as in range.
    co_await view_.PollSupply();
    if (!opening->live())
        co_return;
    reply = co_await view_.FutComm(Request::gets(), CallSite::ConnectGets);
    if (!opening->live())
        co_return;
    s_.LastReply = reply;
    const SetValues set = setValuesOf(reply);
    s_.SetVText = set.SetVText;
    s_.SetCText = set.SetCText;
    const SetValueBoxes boxes = setValueBoxesOf(set);
    // Uvl and MaxC must be final by now, as they decide the colour of the boxes.
    view_.showSetValueBoxes(boxes.volt, boxes.curr,
                            setValueBoxesInRange(boxes.volt, boxes.curr, s_.Uvl, s_.MaxC));
    pointerBack.runNow();
}

} // namespace single_panel
