/*
 * Visits the slots one after another and waits for each reply before the next request, so the time
 * a pass takes grows with the number of connected supplies. That time is what nextPollIntervalMs
 * subtracts from the period.
 */
#include "multi_panel/poll_pass.h"

#include "multi_panel/poll_rules.h"
#include "platform/clock.h"

#include <chrono>

namespace multi_panel {

QCoro::Task<> pollPass(MultiHost& host, MultiFrmState& state,
                       supply_session::OpeningToken opening) {
    const auto started = platform::clock().now();
    for (int address = 0; address < kSlots; ++address) {
        SupplySlot& slot = state.Supply[std::size_t(address)];
        if (!slot.Connect)
            continue;
        // Shifting comes before the wait, so while the exchange is pending columns 0 and 1 hold
        // the same reading; putReading then replaces column 0.
        shiftHistory(slot);
        const QString reply = co_await host.MultiFutComm(QString::asprintf("%02d", address),
                                                         protocol::Request::getd(),
                                                         protocol::CallSite::MultiPollGetd);
        // The token first: once the panel is gone the host must not be touched.
        if (!opening->live() || !host.stillOpen(opening))
            co_return;
        putReading(slot, pollReading(reply));
    }
    host.DrawTrendPlots();
    const std::chrono::duration<double, std::milli> elapsed = platform::clock().now() - started;
    host.setPollInterval(nextPollIntervalMs(state.SamplingInterval, elapsed.count()));
}

} // namespace multi_panel
