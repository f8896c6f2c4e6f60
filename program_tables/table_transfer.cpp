/*
 * Reads the supply's program or presets into their grid and saves them back, each on a button
 * click. Both clicks take the supply guard, let startTransfer() wait for the line and stop the
 * poll, do the transfer for the current page, then switch the poll on and move the focus. The
 * guard is asked again after each wait, and once it turns false the rest of the window is left
 * alone. Reads repeat until a reply fills the grid or the tries run out; a save sends each command
 * once.
 */
#include "program_tables/table_transfer.h"

#include "platform/scope_guard.h"
#include "program_tables/program_transfer.h"
#include "program_tables/table_validity.h"

namespace program_tables {

// The result has three states: true when the grid was filled, false when every try was rejected,
// and no value when the supply changed, in which case the caller must touch nothing. A rejected
// reply costs one try and leaves the grid as it was.
QCoro::Task<std::optional<bool>>
TableTransfer::readTable(protocol::Request request, protocol::CallSite site,
                         bool (*fill)(ProgramGrid&, const QString&), GridKind kind) {
    const std::function<bool()> current = host_.supplyGuard();
    if (!current())
        co_return std::nullopt;
    const int tries = protocol::callSite(site).tries;
    for (int attempt = 0; attempt < tries; ++attempt) {
        const QString reply = co_await host_.FutComm(request, site);
        if (!current())
            co_return std::nullopt;
        // Stored only after the guard has been asked, since the field belongs to the window and
        // not to this read.
        f_.LastReply = reply;
        // The grid is filled whole before the window shows it again.
        if (fill(host_.tableGrid(kind), reply))
            co_return true;
    }
    co_return false;
}

QCoro::Task<> TableTransfer::ReadProgramFromPS() {
    const std::optional<bool> filled =
        co_await readTable(protocol::Request::getp(), protocol::CallSite::ReadProgram,
                           &fillProgramFromReply, GridKind::Program);
    if (!filled)
        co_return;
    // After failed tries the grid still holds its old rows, so it is not shown anew, but the check
    // below runs either way.
    if (*filled)
        host_.showGrid(GridKind::Program);
    host_.CheckProgramTable();
}

QCoro::Task<> TableTransfer::ReadPresetsFromPS() {
    const std::optional<bool> filled =
        co_await readTable(protocol::Request::getm(), protocol::CallSite::ReadPresets,
                           &fillPresetsFromReply, GridKind::Preset);
    if (!filled)
        co_return;
    if (*filled) {
        // The selectors of the presets read stand beside them on the preset page.
        host_.showGrid(GridKind::Preset);
        host_.EnablePresetOptions();
    }
    host_.CheckPresetTable();
}

// The guard may be a reference because the caller awaits this coroutine and keeps the guard in its
// own frame meanwhile.
QCoro::Task<bool> TableTransfer::startTransfer(const std::function<bool()>& current) {
    if (!current())
        co_return false;
    co_await host_.waitForLine(kLineWait);
    if (!current())
        co_return false;
    // The poll is stopped last, so a false result means it was not touched here and the caller has
    // nothing to switch back on.
    host_.switchPoll(false);
    co_return true;
}

QCoro::Task<> TableTransfer::CmdRS_Click() {
    const std::function<bool()> current = host_.supplyGuard();
    if (!co_await startTransfer(current))
        co_return;
    // The poll is switched on again however the read ends, while its supply is still the one.
    platform::ScopeExit pollAgain([&] {
        // The lambda refers to current, which is declared before pollAgain and therefore outlives
        // it on every way out.
        if (current())
            host_.switchPoll(true);
    });
    // Read after the wait for the line, during which the page may have changed. On a page without
    // a supply table nothing is read and the poll simply resumes.
    const Page page = host_.currentPage();
    if (page == Page::InternalTimedProgram) {
        host_.setBusyPointer(true);
        host_.setRunStopEnabled(false);
        host_.setTransferButtonsEnabled(false);
        co_await ReadProgramFromPS();
        // ReadProgramFromPS() does not tell whether it was cut short, so the guard is asked again
        // before the controls are restored.
        if (!current())
            co_return;
        host_.hideCellEditor(GridKind::Program);
        // Worked out anew from the grid as it is now, since the rows just read decide whether
        // there is a program to run.
        host_.setRunStopEnabled(timedRunEnabled(host_.tableGrid(GridKind::Program), f_.Connected));
        host_.setTransferButtonsEnabled(true);
        host_.setBusyPointer(false);
    } else if (page == Page::InternalPresetMemory) {
        co_await ReadPresetsFromPS();
        if (!current())
            co_return;
        host_.hideCellEditor(GridKind::Preset);
    }
    pollAgain.runNow();
    // The page is asked for again because it may have changed during the read; the preset page
    // gets no focus change.
    const Page shown = host_.currentPage();
    if (shown == Page::InternalTimedProgram || shown == Page::ExternalTimedProgram)
        host_.focusTransferButton(TransferButton::Read);
}

QCoro::Task<> TableTransfer::CmdSS_Click() {
    const std::function<bool()> current = host_.supplyGuard();
    if (!co_await startTransfer(current))
        co_return;
    platform::ScopeExit pollAgain([&] {
        if (current())
            host_.switchPoll(true);
    });
    const Page page = host_.currentPage();
    if (page == Page::InternalTimedProgram || page == Page::InternalPresetMemory) {
        // Fixed before the waits, so the controls switched off below are restored even if the page
        // changes during the save.
        const bool program = page == Page::InternalTimedProgram;
        if (program) {
            host_.setBusyPointer(true);
            host_.setRunStopEnabled(false);
            host_.setTransferButtonsEnabled(false);
        }
        // Every row is checked before the first one goes out: a row that the supply's fields
        // cannot hold stops the whole save, so the supply never keeps half a program.
        const TransferPlan plan = program ? planProgramSave(host_.tableGrid(GridKind::Program))
                                          : planPresetSave(host_.tableGrid(GridKind::Preset));
        // A refused plan has no exchanges, so the loop below is skipped and the controls are
        // restored on the ordinary path.
        if (!plan.ok()) {
            host_.showTransferRefusal(plan.error);
            if (!current())
                co_return;
        }
        for (const PlannedExchange& exchange : plan.exchanges) {
            const QString reply = co_await host_.FutComm(exchange.request, exchange.site);
            if (!current())
                co_return;
            // The reply is recorded but not judged: a row the supply does not acknowledge is
            // neither repeated nor does it stop the rows after it.
            f_.LastReply = reply;
        }
        if (program) {
            host_.setRunStopEnabled(
                timedRunEnabled(host_.tableGrid(GridKind::Program), f_.Connected));
            host_.setTransferButtonsEnabled(true);
            host_.setBusyPointer(false);
        }
    }
    pollAgain.runNow();
    host_.CheckPresetTable();
    const Page shown = host_.currentPage();
    if (shown == Page::InternalTimedProgram || shown == Page::ExternalTimedProgram)
        host_.focusTransferButton(TransferButton::Save);
}

} // namespace program_tables
