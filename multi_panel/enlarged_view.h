#pragma once

// What the enlarged view shows of the selected slot when it is built: the texts of the eight
// axis-range boxes (from the slot's MultiPS row), its 33 value labels and its plot's scale.

#include "multi_panel/roster_rules.h"
#include "multi_panel/supply_slot.h"
#include "program_tables/trend_chart.h"

#include <QString>

#include <array>
#include <optional>

namespace multi_panel {

// The axis-range boxes of Toolbar2, in the order of their captions "V.Min:" to "T.Len:".
enum class AxisCombo { CmbVMin, CmbVMax, CmbCMin, CmbCMax, CmbWMin, CmbWMax, CmbTMin, CmbTLen };
inline constexpr int kAxisCombos = 8;
// Their captions (P4Lable4(k)) and list entries.
QString axisComboCaption(AxisCombo combo);
QStringList axisComboEntries(AxisCombo combo);

struct EnlargedTexts {
    // The boxes' texts, by AxisCombo; nullopt keeps a box's text (no row, or its field empty).
    std::array<std::optional<QString>, kAxisCombos> combos;
    // LabSV, LabSC, LabSW (k), k = 0 at the axis minimum.
    std::array<QString, 11> LabSV, LabSC, LabSW;
    // TPS's scale from the slot's time window; nullopt for a window of zero length (refused).
    std::optional<program_tables::UserScale> plotScale;
};

// From the slot's axis minimums and, for the boxes and the label steps, its MultiPS row: each
// label k is the minimum plus k tenths of the row's range, in single precision ("0.0" V, "0.00"
// A, "0" W). Without a row (or a field of it) a step is 0, every label of that column showing the
// slot's minimum.
EnlargedTexts enlargedTexts(const SupplySlot& slot, const std::optional<RosterRow>& row);

} // namespace multi_panel
