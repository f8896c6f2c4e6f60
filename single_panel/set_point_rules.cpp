/*
 * Judges the texts of the voltage and current boxes and describes the reaction as a
 * SetPointOutcome, leaving the controls to the caller. Enter and leaving a box share the same
 * range checks, while the live test behind the Set buttons accepts values above 0. With a limit of
 * 30 V, 0.5 V therefore passes the live test but is refused on Enter.
 */
#include "single_panel/set_point_rules.h"

#include "platform/number_text.h"
#include "single_panel/panel_numbers.h"

namespace single_panel {

namespace {

// Lower bounds compare the full value; upper bounds compare it in single precision, as the
// limits are held.
bool voltageInRange(double v, float uvl) {
    return v >= 1 && toSingle(v) <= uvl;
}
bool currentInRange(double c, float maxC) {
    // 0.01 rounded to single precision falls just below 0.01, so the lower bound needs the full
    // value or the smallest allowed current would be refused.
    return c >= 0.01 && toSingle(c) <= maxC;
}

} // namespace

double setPointValue(const QString& text) {
    return normalisedNumber(text);
}

bool liveTestPasses(const QString& voltText, const QString& currText, float uvl, float maxC) {
    const double v = setPointValue(voltText);
    const double c = setPointValue(currText);
    return v > 0 && toSingle(v) <= uvl && c > 0 && toSingle(c) <= maxC;
}

// The range check comes before setEnabled, so a refused voltage is never marked pending, even with
// the Set button enabled. Empty optionals leave text and colour as they are.
SetPointOutcome voltageEnter(const QString& voltText, const QString& currText, bool setEnabled,
                             float uvl, const MStrRecord& t) {
    using Focus = SetPointOutcome::Focus;
    const double v = setPointValue(voltText);
    if (!voltageInRange(v, uvl))
        return {voltageRangeMessage(uvl, t), "00.0V", {}, false, Focus::SelectAll};
    if (setEnabled)
        return {{}, platform::formatNumber(v, "0.0V"), {}, true, Focus::Keep};
    // The voltage is in range here, yet the last live test left Set disabled. With 12 V typed and
    // a current of 0, the current is what is missing, so the focus goes there.
    if (setPointValue(currText) == 0)
        return {{}, {}, {}, false, Focus::FocusCurrentBox};
    return {{}, {}, {}, false, Focus::SelectAll};
}

SetPointOutcome currentEnter(const QString& currText, bool setEnabled, float maxC,
                             const MStrRecord& t) {
    using Focus = SetPointOutcome::Focus;
    const double c = setPointValue(currText);
    if (!currentInRange(c, maxC))
        return {currentRangeMessageOnEnter(maxC, t), "0.00A", {}, false, Focus::SelectAll};
    if (setEnabled)
        return {{}, platform::formatNumber(c, "0.00A"), {}, true, Focus::SelectAll};
    return {{}, {}, {}, false, Focus::SelectAll};
}

// The outcome leaves markPending and focus at their defaults, so leaving the box neither sends a
// value nor pulls the focus back. An accepted 5 becomes "05.0V" here but "5.0V" on Enter.
SetPointOutcome voltageLeave(const QString& voltText, float uvl, const MStrRecord& t) {
    const double v = setPointValue(voltText);
    if (!voltageInRange(v, uvl))
        return {voltageRangeMessage(uvl, t), "0.00V", BoxColour::WindowText};
    return {{}, platform::formatNumber(v, "00.0V"), BoxColour::Valid};
}

SetPointOutcome currentLeave(const QString& currText, float maxC, const MStrRecord& t) {
    const double c = setPointValue(currText);
    if (!currentInRange(c, maxC))
        return {currentRangeMessageOnLeave(maxC, t), "0.00A", BoxColour::WindowText};
    return {{}, platform::formatNumber(c, "0.00A"), BoxColour::Valid};
}

} // namespace single_panel
