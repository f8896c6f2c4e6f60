/*
 * Composes the wizard's progress, completion and warning screens as lists of placed lines, without
 * drawing anything. Screens with centred or continued text go through a PanelScript, which is
 * given the panel width and the text-measuring function. Both completion screens share one helper
 * for the unsettled points, which adds no line when there are none.
 */
#include "calibration_wizard/wizard_screens.h"

namespace calibration_wizard {

namespace {

constexpr double kBodyX = 200;
constexpr double kWarningShift = -60; // the warning title sits a little left of the centre

void addUnsettled(PanelScript& script, double y, double panelWidth, const QStringList& unsettled,
                  const TextWidth& width) {
    if (unsettled.isEmpty())
        return;
    // The text starts at kBodyX and the same margin is kept on the right: a panel 6000 twips wide
    // leaves 5600 for it. It is measured in the bold style it is printed in, as a plain
    // measurement could let it run over.
    script.at(kBodyX, y, unsettledText(unsettled, panelWidth - 2 * kBodyX, width, kBold), kBold);
}

} // namespace

std::vector<PanelLine> progressScreen(CalTable table) {
    const QString text = table == CalTable::Voltage
                             ? QStringLiteral("Voltage Recalibration in progress......")
                             : QStringLiteral("Current Recalibration in progress......");
    // One line at a fixed place needs no measuring, so no PanelScript is involved.
    return {PanelLine{kBodyX, 600, text, kPlain}};
}

std::vector<PanelLine> voltageCompletionScreen(double panelWidth, const TextWidth& width,
                                               const QStringList& unsettled) {
    PanelScript script(panelWidth, width);
    script.centred(100, QStringLiteral("Current Recalibration"), kBoldUnderlined)
        .at(kBodyX, 660, QStringLiteral("Voltage Recalibration Completed"), kPlain)
        .at(kBodyX, 960, QStringLiteral("Short output terminals  "), kPlain)
        .continued(QStringLiteral("FIRST."), kBold)
        .at(kBodyX, 1260, QStringLiteral("Click  "), kPlain)
        .continued(QStringLiteral("NEXT "), kBold)
        .continued(QStringLiteral("to start Current Recalibration."), kPlain);
    // The list takes the next place below the instructions, so these stay where they are with or
    // without it.
    addUnsettled(script, 1560, panelWidth, unsettled, width);
    return script.lines();
}

std::vector<PanelLine> currentCompletionScreen(double panelWidth, const TextWidth& width,
                                               const QStringList& unsettled) {
    PanelScript script(panelWidth, width);
    script.centred(100, QStringLiteral("Recalibration completed"), kBoldUnderlined);
    // Here the list goes between the title and the closing instruction, in a gap that stays blank
    // when every point settled.
    addUnsettled(script, 550, panelWidth, unsettled, width);
    script.at(kBodyX, 1000, QStringLiteral("Click  "), kPlain)
        .continued(QStringLiteral("CLOSE "), kBold)
        .continued(QStringLiteral("to quit"), kPlain);
    return script.lines();
}

std::vector<PanelLine> terminalWarningScreen(CalTable walk, double panelWidth,
                                             const TextWidth& width) {
    PanelScript script(panelWidth, width);
    const bool voltage = walk == CalTable::Voltage;
    // The sentence is split by hand over two lines, 300 twips apart, with the table's name alone
    // on the second.
    script.centred(200, QStringLiteral("Warning !"), kBoldUnderlined, kWarningShift)
        .at(kBodyX, 800,
            voltage ? QStringLiteral("Output terminals must be open to recalibrate")
                    : QStringLiteral("Output terminals must be short circuited to recalibrate"),
            kPlain)
        .at(kBodyX, 1100, voltage ? QStringLiteral("voltage.") : QStringLiteral("current."),
            kPlain);
    return script.lines();
}

QString unsettledText(const QStringList& points, double maxWidth, const TextWidth& width,
                      TextStyle style) {
    if (points.isEmpty())
        return {};
    const QString head = QStringLiteral("Outside the band: ");
    // Tries the full list first and drops one point from the end each time until the text fits.
    // With V1, V2 and V3, the tries are all three, then "V1, V2 and 1 more", then "V1 and 2 more".
    for (qsizetype shown = points.size(); shown >= 1; --shown) {
        QString text = head + points.first(shown).join(QStringLiteral(", "));
        if (shown < points.size())
            text += QStringLiteral(" and %1 more").arg(points.size() - shown);
        // A single point is returned even when it is too wide, so a list that is not empty always
        // names at least one point.
        if (shown == 1 || width(text, style) <= maxWidth)
            return text;
    }
    return {};
}

} // namespace calibration_wizard
