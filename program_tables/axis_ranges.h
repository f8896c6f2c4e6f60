#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The trend chart's axis ranges and the eight axis boxes that choose them, without widgets: the
// window copies the boxes' and labels' texts into an AxisStrip, applies the event, writes the
// texts back and redraws the chart.
namespace program_tables {

// The ranges of the window state, under their window-state names. Each maximum is meant to lie
// above its minimum; the chart falls back to the default span where one does not.
struct ChartRanges {
    float ChartVMin = 0, ChartVMax = 40;  // V
    float ChartCMin = 0, ChartCMax = 5;   // A
    float ChartWMin = 0, ChartWMax = 200; // W
    std::int32_t ChartTStart = 0;         // s of sample age, right edge of the chart
    std::int32_t ChartTEnd = 120;         // s of sample age, left edge: start + window length
};

// The spans of the ranges a window without a supply starts with; a range whose span is zero or
// negative is drawn with these instead.
inline constexpr double kDefaultVoltSpan = 40;  // V
inline constexpr double kDefaultAmpSpan = 5;    // A
inline constexpr double kDefaultWattSpan = 200; // W
inline constexpr double kDefaultTimeSpan = 120; // s

// The boxes in the strip's column order (column k of Picture4).
enum class AxisBox { CmbVMin, CmbVMax, CmbCMin, CmbCMax, CmbWMin, CmbWMax, CmbTMin, CmbTLen };
inline constexpr int kAxisBoxes = 8;

// How a box is applied: an entry picked from its list (_Click), Enter released in it (_KeyUp with
// KeyCode 13; the window then selects the box's whole text), or the box left (_LostFocus).
enum class AxisEvent { Pick, Enter, Leave };

// The texts of the axis boxes (index = column) and of the axis labels (0 minimum or window start,
// 1 middle, 2 maximum or window end).
struct AxisStrip {
    std::array<QString, kAxisBoxes> boxes;
    std::array<QString, 3> PLabV, PLabC, PLabW, PLabT;

    QString& box(AxisBox b) { return boxes[std::size_t(b)]; }
    const QString& box(AxisBox b) const { return boxes[std::size_t(b)]; }
};

// One of the 24 handlers: normalises the box's text (Enter and leaving), applies it (keeps the
// minimum below the maximum, stores the range, rewrites the affected labels). Values beyond
// single precision (levels) or 32-bit whole seconds (time, sums included) are clamped to the
// nearest representable end. The caller redraws the chart afterwards.
void applyAxisBox(AxisBox box, AxisEvent event, AxisStrip& strip, ChartRanges& ranges);

// The list entries of a box ("0V" to "55V" for CmbVMin, ...).
QStringList axisBoxEntries(AxisBox box);

} // namespace program_tables
