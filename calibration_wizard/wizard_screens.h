#pragma once

#include "calibration_wizard/calibration_points.h"
#include "calibration_wizard/instruction_screens.h"

#include <QStringList>

#include <vector>

// The mode-3 wizard's screens on the instruction panel PC while and after the calibration steps
// run, as lists of lines at their places in twips.
namespace calibration_wizard {

// "Voltage Recalibration in progress......" (or "Current ...") at x 200, y 600.
std::vector<PanelLine> progressScreen(CalTable table);

// The screens printed when a step has walked its table. `unsettled` names the calibration points
// that were still outside the band after the last pass; they are listed on a line of their own
// (as many as fit the panel, then how many more), so a supply left outside its band is never
// reported as simply completed.
std::vector<PanelLine> voltageCompletionScreen(double panelWidth, const TextWidth& width,
                                               const QStringList& unsettled = {});
std::vector<PanelLine> currentCompletionScreen(double panelWidth, const TextWidth& width,
                                               const QStringList& unsettled = {});

// The warning of a walk that found the output terminals wrong for its table: open terminals in
// the current walk ("... short circuited to recalibrate", "current."), a constant-current
// reading in the voltage walk ("... open to recalibrate", "voltage.").
std::vector<PanelLine> terminalWarningScreen(CalTable walk, double panelWidth,
                                             const TextWidth& width);

// The points named in one text: "Outside the band: V9.6, V10.4", cut to `maxWidth` twips with
// the count of those left out (" and 12 more"); empty for no points.
QString unsettledText(const QStringList& points, double maxWidth, const TextWidth& width,
                      TextStyle style);

} // namespace calibration_wizard
