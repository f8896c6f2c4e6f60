#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The poll cycle's decisions and texts as plain functions.
namespace single_panel::poll_rules {

// A typed set value checked again when the cycle sends it: the volts x 10 of a voltage above 0,
// at most the voltage upper limit (compared in single precision) and at most 99.9 V; the
// amperes x 100 of a current above 0, at most the rated current and at most 9.99 A. nullopt for
// a value that fails, which is then dropped instead of being sent as a malformed field.
std::optional<int> typedVoltUnits(const QString& boxText, float uvl);
std::optional<int> typedCurrUnits(const QString& boxText, float maxC);

// A shown value (set voltage "0.0", current "0.00", a grid cell) in the units of its field;
// nullopt when it does not fit the field.
std::optional<int> shownVoltUnits(const QString& text);
std::optional<int> shownCurrUnits(const QString& text);

// The reading due in this cycle: the whole front panel when the phase counter is a multiple of 4
// and no mouse-stepped value waits, or whenever a program runs.
bool frontPanelDue(std::int16_t counter, const std::array<bool, 2>& lcdSetPending,
                   bool programRunning);
// The counter after a measured-values cycle: 0 once it has reached 4, else one more.
std::int16_t counterAfterMeasuredValues(std::int16_t counter);
// The counter after a front-panel cycle.
inline constexpr std::int16_t kCounterAfterFrontPanel = 1;
// The counter value at which mouse-stepped values go out.
inline constexpr std::int16_t kMouseStepPhase = 3;

// The program timer's caption: "Sh:ft" when field A reads exactly "5", else "Timer  A:B".
QString programTimerCaption(const QString& fieldA, const QString& fieldB);

// The power text of two readings: their product in plain form ("18.51"), or, when the product
// in single precision is a whole number, that number with at least four digits ("0018").
QString powerText(const QString& readVolt, const QString& readCurr);

// A display's digit text in a number form ("12.3" with "0.00" gives "12.30"); the empty text
// stays empty, and a text that is not a number as a whole stays as it is.
QString displayNumber(const QString& digits, const QString& pattern);

// Whether a decoded voltage display may become the readings: not 232, not empty, beginning
// with a digit.
bool displayIsReading(const QString& panelVolt);

} // namespace single_panel::poll_rules
