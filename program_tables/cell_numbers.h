#pragma once

#include <QString>

namespace program_tables {

// How the grids read and write their numbers.

// The plain number of a cell or editor text: the number the text begins with, "." as decimal
// point, 0 when it begins with no number ("12,5" gives 12, "abc" gives 0).
double plainNumber(const QString& text);
// The normalised number: the plain number once DefModule::FixDecimal has made the first "," or
// "." a "." ("12,5" gives 12.5).
double normalisedNumber(const QString& text);

// A value written by a cell format: "00.0" volts, "0.00" amperes, "00" minutes and seconds, and
// "0.0" for the live copy of a program voltage. Halves round away from zero.
QString formatCell(double value, const QString& pattern);
QString formatCell(float value, const QString& pattern);

// A limit (voltage upper limit, rated current) as a plain number: as many decimals as it has,
// none when whole (30, 32.5).
QString limitText(float limit);

// v <= limit, judged in the limit's single precision: the limits are single-precision values
// (32.1 V is held as 32.0999985), so a typed 32.1 is the limit itself, not above it.
bool atMost(double v, float limit);

} // namespace program_tables
