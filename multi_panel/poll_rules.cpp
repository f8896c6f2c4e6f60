/*
 * Holds the arithmetic of a poll pass without any waiting: the next interval, the decoding of a
 * reply, and the two steps that add a column to a history.
 */
#include "multi_panel/poll_rules.h"

#include "platform/number_text.h"
#include "protocol/call_sites.h"
#include "shell/def_module_conversions.h"

#include <algorithm>

namespace multi_panel {

int nextPollIntervalMs(qint32 periodSeconds, double elapsedMs) {
    const qint32 period = std::clamp(periodSeconds, kShortestTimerPeriod, kLongestTimerPeriod);
    const float p = float(period) * 1000;
    float remaining = p - float(elapsedMs);
    const float fifth = p / 5;
    // With a period of 10 s, a pass of 3000 ms gives 6970; one of 9000 ms leaves 1000, below the
    // fifth of 2000, and gives 1970.
    if (fifth >= remaining)
        remaining = fifth;
    return platform::roundHalfEvenInt(double(remaining - float(kPollLeadMs)));
}

namespace {

// The number a field begins with, over `divisor`, kept to the decimals of `pattern`.
float fieldValue(const QString& reply, qsizetype from, double divisor, const QString& pattern) {
    // Formatting and reading back does the rounding: "1,25" becomes 1.25, over 100 is 0.0125, and
    // is kept as 0.01.
    const double raw = platform::leadingNumber(DefModule::FixDecimal(reply.mid(from, 4)));
    return float(platform::leadingNumber(platform::formatNumber(raw / divisor, pattern)));
}

} // namespace

PollReading pollReading(const QString& reply) {
    const protocol::CallSiteInfo& site = protocol::callSite(protocol::CallSite::MultiPollGetd);
    // Latin-1 keeps each character of the reply in its place.
    if (!site.acceptance->accepts(reply.toLatin1().toStdString()))
        return {};
    return {fieldValue(reply, 0, 100, QStringLiteral("0.00")),
            fieldValue(reply, 4, 1000, QStringLiteral("0.000"))};
}

// Moves from the oldest end, since a forward move would overwrite each column before it was read
// and spread column 0 over the row.
void shiftHistory(SupplySlot& slot) {
    for (auto& row : slot.Samples)
        std::move_backward(row.begin(), row.end() - 1, row.end());
}

void putReading(SupplySlot& slot, const PollReading& reading) {
    slot.Samples[0][0] = reading.volts;
    slot.Samples[1][0] = reading.amps;
}

} // namespace multi_panel
