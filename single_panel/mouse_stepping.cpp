/*
 * Turns clicks on the two set-value displays into new set-value texts. mouseStep picks the text in
 * the shared state, lets steppedSetValue work out the new one, and marks it pending for the poll
 * cycle to send. setValueTooltip reads the same texts and limits to tell which clicks apply. The
 * two picture functions swap the output switch between its plain and highlighted pictures.
 */
#include "single_panel/mouse_stepping.h"

#include "platform/number_text.h"
#include "single_panel/panel_numbers.h"

namespace single_panel {

// Comparisons with the limits take the value in single precision, as the limits are held, so
// a set voltage of 12.3 counts as equal to a limit of 12.3 read back from the supply; the fixed
// lower bounds compare the full value.
std::optional<QString> steppedSetValue(int index, int button, const QString& text, float uvl,
                                       float maxC) {
    const double v = normalisedNumber(text);
    const float vs = toSingle(v);
    if (index == 0) {
        if (button == kLeftButton && vs < uvl)
            return platform::formatNumber(v + 0.1, "0.0");
        // A text of "1.0" fails the strict test, so 1.1 steps to 1.0 and stops there.
        if (button == kRightButton && 1.0 < v && vs <= uvl)
            return platform::formatNumber(v - 0.1, "0.0");
        // Jumps rather than steps: with a limit of 12.0, "15.0" becomes "12.0", not "14.9".
        if (button == kRightButton && vs > uvl)
            return platform::formatSingle(uvl, "0.0");
        return std::nullopt;
    }
    if (button == kLeftButton && vs < maxC)
        return platform::formatNumber(v + 0.01, "0.00");
    // No test against maxC here, so a current above the limit still comes down 0.01 at a time.
    if (button == kRightButton && v > 0.01)
        return platform::formatNumber(v - 0.01, "0.00");
    return std::nullopt;
}

bool mouseStep(MainFrmState& state, int index, int button, bool programRunning) {
    if (programRunning)
        return false;
    const int i = index == 0 ? 0 : 1;
    QString& text = i == 0 ? state.SetVText : state.SetCText;
    if (const auto stepped = steppedSetValue(i, button, text, state.Uvl, state.MaxC)) {
        text = *stepped;
        // While this mark is set, PollCycle::applyFrontPanel leaves both set texts alone, so the
        // supply's old values cannot replace the step before it is sent.
        state.LcdSetPending[i] = true;
    }
    // True even when the value stayed at a bound, so the display is still redrawn.
    return true;
}

QString setValueTooltip(const MainFrmState& state, int index, const MStrRecord& texts) {
    const QString& leftClick = texts.Left_Click;
    const QString& rightClick = texts.Right_Click;
    if (index == 0) {
        const double v = normalisedNumber(state.SetVText);
        const float vs = toSingle(v);
        if (v <= 1.0)
            return leftClick + " +0.1";
        if (vs < state.Uvl)
            return leftClick + " +0.1 , " + rightClick + " -0.1";
        if (vs == state.Uvl)
            return rightClick + " -0.1";
        return rightClick + " = UVL";
    }
    const double v = normalisedNumber(state.SetCText);
    if (v <= 0.01)
        return leftClick + " +0.01";
    if (toSingle(v) < state.MaxC)
        return leftClick + " +0.01 , " + rightClick + " -0.01";
    return rightClick + " -0.01";
}

PictureItem hoveredSwitchPicture(PictureItem picture) {
    switch (picture) {
    case PictureItem::OutputOn:
        return PictureItem::OutputOnHover;
    case PictureItem::OutputOff:
        return PictureItem::OutputOffHover;
    default:
        return picture;
    }
}

PictureItem plainSwitchPicture(PictureItem picture) {
    switch (picture) {
    case PictureItem::OutputOnHover:
        return PictureItem::OutputOn;
    case PictureItem::OutputOffHover:
        return PictureItem::OutputOff;
    default:
        return picture;
    }
}

} // namespace single_panel
