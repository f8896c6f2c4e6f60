#pragma once

#include "calibration_records/calibration_report.h"

// The report's two accuracy charts: Output − Display per spot against the tolerance band, on a
// ruled frame with scale labels.
namespace calibration_records {

// Page x of a spot number and page y of a deviation, by the data ranges and the frame.
float ChartX(const ReportGeometry& g, float x);
float ChartY(const ReportGeometry& g, float y);

// A line segment in page coordinates, mm.
struct ChartSegment {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};
struct ClippedSegment {
    ChartSegment segment;
    bool visible = false; // the clipped segment lies wholly inside the frame, edges included
};
// Cuts a segment to the chart frame (pageLeft..pageRight, plotTopY..plotBaseY) by the report's
// fixed rules: an end that leaves the frame is cut at the edge it crosses, but a segment that
// comes into the frame through the top edge, or from below while x grows, is not cut and so
// stays invisible.
ClippedSegment ClipChartSegment(const ChartSegment& segment, const ReportGeometry& g);

// The chart below the table (on entry plotTopY is the table's bottom edge), and the current chart
// below it; each leaves the geometry at its own frame.
void printVoltageAccuracyChart(platform::PrintedPage& page, ReportGeometry& g,
                               const ReportInputs& in);
void printCurrentAccuracyChart(platform::PrintedPage& page, ReportGeometry& g,
                               const ReportInputs& in);

} // namespace calibration_records
