#pragma once

#include "calibration_records/deviation_chart.h"

#include <QRectF>
#include <QTransform>

class QPainter;

namespace calibration_records {

// Maps a chart's user scale onto a rectangle of the painter's coordinates: the scale's left
// edge to the rectangle's left, its top value to the rectangle's top, and so on (a scale whose
// top lies below its bottom is drawn upside down, as given).
QTransform chartTransform(const ChartScale& scale, const QRectF& target);

// Paints a chart into `target`: black background, then every line mapped from the user scale
// in its ink (grid dark green, band grey and dotted, deviation yellow for voltage and red for
// current), pen widths in device pixels, cut at the target's edges. The painter's state is
// restored afterwards.
void paintDeviationChart(QPainter& painter, const QRectF& target, const DeviationChart& chart,
                         GridKind kind);

} // namespace calibration_records
