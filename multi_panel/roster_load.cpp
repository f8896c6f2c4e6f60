/*
 * Each row is applied in two halves around the exchanges with its supply: the identity before
 * them, because the requests use slot.AddressID, and the axes and labels after them. Every wait is
 * followed by a check of the token before the slot, the state or the host is used again.
 */
#include "multi_panel/roster_load.h"

#include "platform/database.h"

#include <algorithm>

namespace multi_panel {

QCoro::Task<> loadSupplyRoster(MultiHost& host, MultiFrmState& state,
                               platform::db::Recordset& roster,
                               supply_session::OpeningToken opening) {
    const bool polling = host.pollTimerEnabled();
    host.setPollTimerEnabled(false);
    state.ConnectedCount = 0;
    state.VisibleCount = 0;

    // Rows are taken by position: other handlers may move the shared recordset while an
    // exchange waits.
    const int rows = std::min(roster.recordCount(), kSlots);
    // The cap at kSlots keeps k inside Supply when the table has more rows.
    for (int k = 0; k < rows; ++k) {
        roster.move(k);
        const RosterRow row = readRosterRow(roster);
        SupplySlot& slot = state.Supply[std::size_t(k)];
        applyRosterIdentity(row, slot);

        co_await host.letEventsRun();
        if (!opening->live())
            co_return;
        const QString ratings = co_await host.MultiFutComm(
            slot.AddressID, protocol::Request::gmax(), protocol::CallSite::RosterGmax);
        if (!opening->live())
            co_return;
        // Without ratings the limit is not asked for; applyRosterGmax has already set UVL to 0.
        if (applyRosterGmax(ratings, slot)) {
            const QString limit = co_await host.MultiFutComm(
                slot.AddressID, protocol::Request::govp(), protocol::CallSite::RosterGovp);
            if (!opening->live())
                co_return;
            slot.UVL = uvlFromGovp(limit);
        }

        applyRosterAxes(row, slot);
        if (row.Connect.value_or(false))
            ++state.ConnectedCount;
        if (row.Visible.value_or(false))
            ++state.VisibleCount;
        host.showAxisLabels(k, axisLabels(row));
    }

    // Covers all slots, including those beyond the last row, before polling can resume and add
    // columns.
    for (SupplySlot& slot : state.Supply)
        slot.startHistoryAfresh();
    host.setPollTimerEnabled(polling);
}

} // namespace multi_panel
