#pragma once

// Where the test area's chart panels sit, how large their chart boxes are, where the limit
// boxes and zero labels go, and which grids, panels, chart boxes and frames show, for the
// window's size, the chart view, whether results are on screen and the station mode. A pure
// function of the area as it stands, so the window applies the result and tests check it.
namespace calibration_records {

// Positions and sizes in twips; the children of a chart panel in the panel's coordinates.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// The chart views (ChartView): one chart enlarged over the test area, or both at normal size.
enum class ChartView { VoltageEnlarged = 0, CurrentEnlarged = 1, Normal = 2 };

// One deviation chart's controls: the panel PB(i), its chart box (PVV, PCV), the upper and
// lower limit boxes (LV(0), LV(1) / LC(0), LC(1)) and the zero label (LVA / LCA).
struct ChartPanel {
    TwipsRect panel;
    TwipsRect chartBox;
    TwipsRect upperBox;
    TwipsRect lowerBox;
    TwipsRect zeroLabel;
    bool panelVisible = false;
    bool chartBoxVisible = false;
    bool operator==(const ChartPanel&) const = default;
};

// The arranged controls and their visibility. Grids only ever change height (elsewhere), so
// their rectangles are read here, never written.
struct TestArea {
    ChartPanel voltage;    // PB(0)
    ChartPanel current;    // PB(1)
    TwipsRect voltageGrid; // FGridV
    TwipsRect currentGrid; // FGridC
    bool gridsVisible = false;
    bool wizardFrameVisible = true; // Frame2
    bool headerFrameVisible = true; // Frame4
    bool operator==(const TestArea&) const = default;
};

// What the arrangement follows besides the area itself.
struct ArrangeConditions {
    double windowWidth = 0;  // W, the window's outer width in twips
    double windowHeight = 0; // H
    ChartView view = ChartView::Normal;
    bool resultsShown = false;
    int mode = 3; // station mode 0-3
};

struct Arrangement {
    TestArea area;
    // Both charts are to be redrawn now (outside station mode 3), voltage first; the redraw
    // places the zero and spot labels for the final chart size.
    bool redrawCharts = false;
    // A panel or chart box would have got a negative size, which the window refuses: the
    // arrangement ended at that step, leaving the rest as it was.
    bool refused = false;
};

// The design-time layout of the test area, as the window is built.
TestArea designTestArea();

// Arranges the area. The fit tests look at where each panel stands before it moves.
Arrangement arrangeTestPanels(const TestArea& before, const ArrangeConditions& conditions);

} // namespace calibration_records
