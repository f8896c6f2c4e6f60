#pragma once

// The poll pass's decisions as plain functions: the reading a GETD reply gives, the shift of a
// history, and the interval of the timer after a pass.

#include "multi_panel/supply_slot.h"

#include <QString>
#include <QtGlobal>

namespace multi_panel {

// The periods the timer can follow, s: its interval has to stay within 1 to 65535 ms. A period
// beyond them (only from a loaded log) is taken as the nearest of the two for the timer.
inline constexpr qint32 kShortestTimerPeriod = 1;
inline constexpr qint32 kLongestTimerPeriod = 65;
// The timer is set this much before the next period is due, ms.
inline constexpr double kPollLeadMs = 30;

// The interval of TimerGETD after a pass that took `elapsedMs` with the period `periodSeconds`:
// max(P - elapsed, P / 5) - 30 ms, P and the remainder in single precision, rounded to a whole
// millisecond with halves to the even neighbour. So ticks keep the period as long as a pass takes
// at most four fifths of it, and a longer pass leaves a fifth of the period before the next.
int nextPollIntervalMs(qint32 periodSeconds, double elapsedMs);

// One reading from a GETD reply: volts and amperes, or kNoReading in both without "OK" at
// characters 11 and 12 (a short or empty reply included). Each value is the number its field
// begins with (characters 1 to 4 for volts x 100, 5 to 8 for amperes x 1000, the first "," read
// as "."), 0 for a field without one, and is kept to 2 and 3 decimals.
struct PollReading {
    float volts = kNoReading;
    float amps = kNoReading;
    bool operator==(const PollReading&) const = default;
};
PollReading pollReading(const QString& reply);

// Moves every column of the history one place back (column 1800 falls off); column 0 keeps its
// value until the new reading is written there.
void shiftHistory(SupplySlot& slot);
// Writes a reading into column 0.
void putReading(SupplySlot& slot, const PollReading& reading);

} // namespace multi_panel
