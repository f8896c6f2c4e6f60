/*
 * Builds the wizard's first screen as a list of positioned text pieces. PanelScript collects the
 * pieces in call order, and its methods return the script so that calls can be chained. Widths
 * come from the function the caller passes in, which keeps the layout independent of any widget.
 */
#include "calibration_wizard/instruction_screens.h"

#include <cmath>

namespace calibration_wizard {

PanelScript& PanelScript::centred(double y, const QString& text, TextStyle style, double shift) {
    // A panel of 6000 and a text of 2001 give 1999.5, rounded to 2000. The shift is added after
    // rounding, and a text wider than the panel gets a negative x.
    const double x = std::round((panelWidth_ - width_(text, style)) / 2) + shift;
    return at(x, y, text, style);
}

PanelScript& PanelScript::at(double x, double y, const QString& text, TextStyle style) {
    lines_.push_back({x, y, text, style});
    return *this;
}

PanelScript& PanelScript::continued(const QString& text, TextStyle style) {
    if (lines_.empty())
        return at(0, 0, text, style);
    // The offset uses the previous piece's own style, since bold and plain widths differ. x and y
    // are passed on as values, so this reference is not used after the list grows.
    const PanelLine& previous = lines_.back();
    return at(previous.x + width_(previous.text, previous.style), previous.y, text, style);
}

std::vector<PanelLine> identificationScreen(bool replied, double panelWidth,
                                            const TextWidth& width) {
    PanelScript script(panelWidth, width);
    if (replied) {
        script.centred(100, QStringLiteral("Voltage Recalibration"), kBoldUnderlined)
            .at(200, 640, QStringLiteral("Check Power Supply Ratings are same as shown at the"),
                kPlain)
            .at(200, 940, QStringLiteral("bottom bar."), kPlain)
            .at(200, 1240, QStringLiteral("Click  "), kPlain)
            .continued(QStringLiteral("START."), kBold);
        return script.lines();
    }
    // "etup" has to stay the last piece of this chain, because the next statement reads its start
    // through lastX().
    script.at(200, 500, QStringLiteral("Check RS-232 Connection."), kPlain)
        .at(200, 800, QStringLiteral("Select the right COM. Port in the "), kPlain)
        .continued(QStringLiteral("S"), kBoldUnderlined)
        .continued(QStringLiteral("etup"), kBold);
    // The last piece starts after "etup " with its blank, measured in the plain font.
    script.at(script.lastX() + script.width(QStringLiteral("etup "), kPlain), 800,
              QStringLiteral(" drop menu."), kPlain);
    return script.lines();
}

} // namespace calibration_wizard
