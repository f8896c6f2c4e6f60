#pragma once

// The axis-range editor of the enlarged view as pure functions over the texts of Toolbar2's
// eight boxes: one handler of a box (a pick from its list, Enter released in it, or leaving it)
// gives the boxes' texts as it left them and either a list entry to select from code (whose
// Click then runs again) or the range to apply with the enlarged view's new labels. The voltage,
// current and power axes are one family with their own spans, patterns and units; the current
// axis rewrites its boxes differently; the time axis is the start and the length of the window.

#include "multi_panel/enlarged_view.h"
#include "multi_panel/supply_slot.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace multi_panel {

enum class RangeAxis { Voltage, Current, Power, Time };
RangeAxis rangeAxisOf(AxisCombo box);

// How a box's handler was raised: its Click (an entry picked, by the operator or from code),
// KeyUp with Enter (which runs the box's LostFocus and then selects its whole text), LostFocus.
enum class AxisEvent { Click, Enter, LostFocus };

using AxisBoxes = std::array<QString, kAxisCombos>; // by AxisCombo

struct AxisHandling {
    AxisBoxes boxes; // the boxes' texts as the handler left them
    // A list entry selected from code: the window selects it, which runs that box's Click again.
    std::optional<std::pair<AxisCombo, int>> select;
    // Otherwise the range is applied to this axis:
    RangeAxis axis = RangeAxis::Voltage;
    std::array<QString, 11> labels;    // LabSV, LabSC or LabSW (k), k = 0 at the minimum
    std::array<QString, 3> timeLabels; // LabST (j): 0 the start, 1 the middle, 2 the end
    // The range to store: volts, amperes, watts, or whole seconds of sample age; always one that
    // the slot and its MultiPS row can hold.
    double min = 0, max = 0;
};

AxisHandling handleAxisBox(AxisCombo box, AxisEvent event, const AxisBoxes& boxes);

// After a range is applied: the voltage and power boxes show the selected slot's range written
// plainly with the unit, the time boxes its start and length; the current boxes keep their text.
void showSlotRange(RangeAxis axis, const SupplySlot& slot, AxisBoxes& boxes);

// A range held to what the slot and MultiPS hold (volts and amperes single precision, watts 16
// bits, seconds 32 bits) keeping its span (1 V, 0.1 A, 10 W; 1 s for the time window): the
// maximum clamped first, then the minimum to at most the maximum less the span. A range that
// fits is returned as it is.
std::pair<double, double> storableRange(RangeAxis axis, double min, double max);

} // namespace multi_panel
