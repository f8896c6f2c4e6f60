#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace single_panel {

// The Setting page's rules as plain functions.

// The limit box's text once the operator leaves it (and before OK applies it): the number the
// text begins with ("," read as "."), brought to 1 V at least and to the rated voltage at most,
// written in its shortest form with "V" (30.50 -> "30.5V"). The comparison with the rated voltage
// takes the number in single precision.
QString uvlBoxText(const QString& text, float maxV);

// SOVP's units for the limit box's text: volts x 10, rounded, halves away from zero ("12.34V" ->
// 123). nullopt when the value does not fit the command's three digits.
std::optional<int> uvlUnits(const QString& text);

// The sampling time an entry of the list stands for, seconds: the number it begins with.
int samplingSecondsOf(const QString& entry);
// The entry of the list that stands for this many seconds; -1 when none does.
int samplingEntryIndex(const QStringList& entries, int seconds);

// The question asked before a new sampling time empties the live log.
QString samplingChangeQuestion();

} // namespace single_panel
