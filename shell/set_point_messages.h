#pragma once

#include "shell/m_str.h"

#include <QString>

// The range messages of the set-point boxes of both panels, from the texts of the current
// language (MStr::Voltage, MStr::Current, MStr::must_be, MStr::and1, MStr::digit_of_precision);
// the limit is written as a plain number (30, 3.3, 10).
namespace shell {

// "Voltage must be 1 - 30 and 1 digit of precision ."
QString voltageRangeMessage(float limitVolts, const MStrRecord& t);
// "Current must be 0.01 - 3.3 and 2 digit of precision ."
QString currentRangeMessageOnEnter(float maxAmps, const MStrRecord& t);
// The same on leaving the box, whose closing words are fixed and do not follow the language:
// "... and 2 digit o precision ."
QString currentRangeMessageOnLeave(float maxAmps, const MStrRecord& t);

} // namespace shell
