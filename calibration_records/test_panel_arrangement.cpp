#include "calibration_records/test_panel_arrangement.h"

#include <initializer_list>

namespace calibration_records {

namespace {

// A panel beside the grids starts here, and the window must be wider than this for it to move
// there.
constexpr double kPanelLeft = 6025;
constexpr double kNormalMinWidth = 6280;
// A panel needs more than this much room between its left edge and the window's right edge.
constexpr double kFitMargin = 210;
constexpr double kPanelTop = 545;

struct Refused {};

void move(TwipsRect& rect, double left, double top, double width, double height) {
    if (width < 0 || height < 0)
        throw Refused{};
    rect = {left, top, width, height};
}

// Steps 3 and 7: a panel large enough gets a chart box that fills it beside the limit boxes.
void fitChartBox(ChartPanel& p) {
    if (p.panel.width > 1000 && p.panel.height > 500)
        move(p.chartBox, p.chartBox.left, p.chartBox.top, p.panel.width - p.lowerBox.width - 400,
             p.panel.height - 500);
}

bool panelFits(const TestArea& a, const TwipsRect& panel, double windowWidth) {
    return windowWidth - panel.left > kFitMargin && a.voltageGrid.height / 2 > 70;
}

// Step 8 and 9: the lower limit box ends 60 below the chart box; the zero label sits halfway
// between the limit boxes until the chart redraw puts it on the zero line.
void placeLimitBoxes(ChartPanel& p) {
    p.lowerBox.top = p.chartBox.top + p.chartBox.height - p.lowerBox.height + 60;
}

void placeZeroLabel(ChartPanel& p) {
    p.zeroLabel.top = p.upperBox.top + (p.lowerBox.top - p.upperBox.top) / 2;
}

void arrange(Arrangement& out, const ArrangeConditions& c) {
    TestArea& a = out.area;
    const double w = c.windowWidth;
    const double h = c.windowHeight;
    ChartPanel& v = a.voltage;
    ChartPanel& i = a.current;

    if (panelFits(a, v.panel, w)) {
        v.panel.top = kPanelTop;
        if (c.view == ChartView::VoltageEnlarged) {
            a.wizardFrameVisible = false;
            a.headerFrameVisible = false;
            move(v.panel, a.voltageGrid.left, v.panel.top, w - 400, h - 1345);
        } else if (w > kNormalMinWidth) {
            move(v.panel, kPanelLeft, v.panel.top, w - kNormalMinWidth, (h - 1300) / 2 - 75);
        }
    }
    fitChartBox(v);

    if (panelFits(a, i.panel, w)) {
        if (c.view == ChartView::CurrentEnlarged) {
            a.wizardFrameVisible = false;
            a.headerFrameVisible = false;
            move(i.panel, a.voltageGrid.left, v.panel.top, w - 400, h - 1345);
        } else if (w > kNormalMinWidth) {
            move(i.panel, kPanelLeft, v.panel.top + v.panel.height + 100, w - kNormalMinWidth,
                 v.panel.height);
        }
    }
    if (c.view == ChartView::Normal) {
        a.wizardFrameVisible = true;
        if (c.mode != 3)
            a.headerFrameVisible = true;
    }
    fitChartBox(i);

    placeLimitBoxes(v);
    placeLimitBoxes(i);
    placeZeroLabel(v);
    placeZeroLabel(i);

    // An enlarged panel starts at the grids' left edge and so covers both grids.
    a.gridsVisible = (c.mode < 2 || c.resultsShown) && a.currentGrid.left < v.panel.left &&
                     a.currentGrid.left < i.panel.left;
    out.redrawCharts = c.mode < 3;
    v.chartBoxVisible = c.resultsShown;
    i.chartBoxVisible = c.resultsShown;
    v.panelVisible = c.resultsShown && a.voltageGrid.left < i.panel.left;
    i.panelVisible = c.resultsShown && a.voltageGrid.left < v.panel.left;
}

} // namespace

TestArea designTestArea() {
    TestArea a;
    a.voltage.panel = {6450, 510, 4000, 2505};
    a.current.panel = {6450, 3060, 4000, 2535};
    for (ChartPanel* p : {&a.voltage, &a.current}) {
        p->chartBox = {630, 90, 2925, 2115};
        p->upperBox = {60, 60, 525, 222};
        p->lowerBox = {60, 2040, 525, 222};
        p->chartBoxVisible = true;
    }
    a.voltage.zeroLabel = {240, 1530, 330, 195};
    a.current.zeroLabel = {150, 1290, 420, 195};
    a.voltageGrid = {150, 3045, 2880, 1200};
    a.currentGrid = {3090, 3045, 2880, 1200};
    return a;
}

Arrangement arrangeTestPanels(const TestArea& before, const ArrangeConditions& conditions) {
    Arrangement out{before, false, false};
    try {
        arrange(out, conditions);
    } catch (const Refused&) {
        out.refused = true;
    }
    return out;
}

} // namespace calibration_records
