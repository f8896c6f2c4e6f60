/*
 * Reduces texts and the phase counter to the units, captions and decisions a poll cycle works
 * with. The functions keep no state, so the caller holds the counter between cycles. Typed values
 * go from text to number to limit check to field units; shown values skip the limit check, so only
 * the field's own range can refuse them.
 */
#include "single_panel/poll_rules.h"

#include "platform/number_text.h"
#include "protocol/number_fields.h"
#include "single_panel/panel_numbers.h"

#include <cmath>

namespace single_panel::poll_rules {

namespace {

constexpr double kPanelReadingBlocked = 232; // a display value the supply shows instead of volts

std::optional<int> unitsIn(protocol::NumberField field, double value) {
    auto units = protocol::toUnits(field, value);
    if (!units)
        return std::nullopt;
    return *units;
}

} // namespace

// The limit is held as a float, and 12.7 as a float lies just below 12.7, so without toSingle
// typing the limit itself would be refused. The form !(v > 0) also turns away a NaN.
std::optional<int> typedVoltUnits(const QString& boxText, float uvl) {
    const double v = normalisedNumber(boxText);
    if (!(v > 0) || toSingle(v) > uvl)
        return std::nullopt;
    return unitsIn(protocol::NumberField::SetVolts, v);
}

std::optional<int> typedCurrUnits(const QString& boxText, float maxC) {
    const double c = normalisedNumber(boxText);
    if (!(c > 0) || toSingle(c) > maxC)
        return std::nullopt;
    return unitsIn(protocol::NumberField::SetAmperes, c);
}

std::optional<int> shownVoltUnits(const QString& text) {
    return unitsIn(protocol::NumberField::SetVolts, normalisedNumber(text));
}

std::optional<int> shownCurrUnits(const QString& text) {
    return unitsIn(protocol::NumberField::SetAmperes, normalisedNumber(text));
}

bool frontPanelDue(std::int16_t counter, const std::array<bool, 2>& lcdSetPending,
                   bool programRunning) {
    return (counter % 4 == 0 && !lcdSetPending[0] && !lcdSetPending[1]) || programRunning;
}

// From 1 the counter runs 2, 3, 4, and at 4 the front panel is due. If a mouse-stepped value waits
// then, the cycle counts as a measured one and gives 0, again a multiple of 4, so the panel is due
// next time if the value is gone.
std::int16_t counterAfterMeasuredValues(std::int16_t counter) {
    return counter >= 4 ? 0 : static_cast<std::int16_t>(counter + 1);
}

QString programTimerCaption(const QString& fieldA, const QString& fieldB) {
    if (fieldA == QLatin1String("5"))
        return QStringLiteral("Sh:ft");
    return QStringLiteral("Timer  ") + fieldA + QLatin1Char(':') + fieldB;
}

QString powerText(const QString& readVolt, const QString& readCurr) {
    const double watts = platform::leadingNumber(readVolt) * platform::leadingNumber(readCurr);
    const float single = toSingle(watts);
    // Infinity equals its own truncation, so isfinite has to keep it out of the whole-number form.
    if (std::isfinite(single) && single == std::trunc(single))
        return platform::formatSingle(single, QStringLiteral("0000"));
    return platform::plainText(watts);
}

QString displayNumber(const QString& digits, const QString& pattern) {
    double value = 0;
    if (!platform::parseNumber(digits, &value))
        return digits;
    return platform::formatNumber(value, pattern);
}

bool displayIsReading(const QString& panelVolt) {
    // The empty test comes first because front() needs a character.
    return !panelVolt.isEmpty() && panelVolt.front() >= QLatin1Char('0') &&
           panelVolt.front() <= QLatin1Char('9') &&
           platform::leadingNumber(panelVolt) != kPanelReadingBlocked;
}

} // namespace single_panel::poll_rules
