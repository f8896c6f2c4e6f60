#pragma once

#include "multi_panel/supply_slot.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

// A group log read back, from the database or from a file, before it replaces the slots: the
// supplies in the order their headers came, each with its samples from age 0.
namespace multi_panel {

struct LoadedSupply {
    int address = 0;                           // 0-31
    std::vector<std::array<float, 2>> samples; // volts, amperes; at most kHistoryLength
    std::optional<QString> Location;           // set only when the log carries one
    std::optional<QString> Description;
};

struct LoadedGroup {
    std::vector<LoadedSupply> supplies;
    std::optional<qint32> interval; // s, when the log gives one
};

// A sample read from a log in single precision; beyond the float range +-infinity (a plain
// conversion would be undefined).
float sampleOf(double value);

// What the slots show after a group log replaced them.
struct AppliedGroup {
    qint16 visible = 0;              // one per supply of the log
    std::optional<int> firstAddress; // the first supply of the log, selected
};

// The log into the slots: every slot first loses its connect and visible flags and its history
// (newest sample -2); then each supply of the log is connected and visible with its samples from
// column 0 and the end mark behind them (when there is room), its location and description when
// the log carries them. Columns behind the end mark keep older values.
AppliedGroup applyLoadedGroup(const LoadedGroup& group, std::array<SupplySlot, kSlots>& supply);

} // namespace multi_panel
