// The test area of the recalibration window: spot grids, spot-count choice, test panel
// arrangement and deviation charts over the window's TestAreaView; the records are
// FrmMainRecords' (frm_main_records.cpp).

#include "calibration_records/frm_main_test_area.h"

#include "calibration_records/deviation_chart_view.h"
#include "calibration_records/grid_cell_rules.h"
#include "calibration_records/spot_settings.h"
#include "calibration_records/test_grid_view.h"
#include "calibration_records/test_panel_arrangement.h"
#include "calibration_wizard/header_rules.h"
#include "platform/detached_task.h"
#include "platform/key_codes.h"
#include "platform/number_text.h"

#include <QTableWidget>

#include <cmath>
#include <utility>

namespace calibration_records {

using calibration_wizard::FrmMain;
using calibration_wizard::StationMode;
using calibration_wizard::TestAreaPart;
using calibration_wizard::TestAreaView;
using calibration_wizard::TestQuantity;

namespace {

TwipsRect toTwipsRect(const QRectF& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

QRectF toRectF(const TwipsRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// Places a part unless the rectangle is already its place, so an unchanged part keeps the exact
// twips it stands at.
void place(TestAreaView& v, TestAreaPart part, const TwipsRect& twips) {
    if (toTwipsRect(v.partTwips(part)) != twips)
        v.setPartTwips(part, toRectF(twips));
}

// The parts of one chart panel: 0 the voltage chart's, 1 the current chart's.
struct PanelParts {
    TestAreaPart panel, chart, upper, lower, zero, firstSpot, lastSpot;
};
// Filled by position, in the order of the fields of PanelParts. Since the fields share one type,
// two exchanged names would compile and move the wrong part. drawChart and ArrangeTestPanels rely
// on index 0 being voltage and 1 current.
constexpr PanelParts kPanelParts[2] = {
    {TestAreaPart::VoltagePanel, TestAreaPart::VoltageChart, TestAreaPart::VoltageUpperLimit,
     TestAreaPart::VoltageLowerLimit, TestAreaPart::VoltageZero, TestAreaPart::VoltageFirstSpot,
     TestAreaPart::VoltageLastSpot},
    {TestAreaPart::CurrentPanel, TestAreaPart::CurrentChart, TestAreaPart::CurrentUpperLimit,
     TestAreaPart::CurrentLowerLimit, TestAreaPart::CurrentZero, TestAreaPart::CurrentFirstSpot,
     TestAreaPart::CurrentLastSpot},
};

} // namespace

// The grids hold the spot data and exist without a window, so their leavingCell signal is
// connected here, whereas the signals of the table views are connected in attachViews. The records
// get references to the same two grids.
FrmMainTestArea::FrmMainTestArea(FrmMain& frm) : frm_(frm), records_(frm, gridV_, gridC_) {
    connect(&gridV_, &TestGrid::leavingCell, this, &FrmMainTestArea::FGridV_LeaveCell);
    connect(&gridC_, &TestGrid::leavingCell, this, &FrmMainTestArea::FGridC_LeaveCell);
}

FrmMainTestArea::~FrmMainTestArea() = default;

std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(FrmMain& frm) {
    return std::make_unique<FrmMainTestArea>(frm);
}

// Gives null when the window runs with another kind of test area, so callers have to check.
FrmMainTestArea* testAreaOf(FrmMain& frm) {
    return dynamic_cast<FrmMainTestArea*>(&frm.testArea());
}

// Connects grids and charts to the window's widgets once there is a window. Several methods call
// it on entry, so whichever runs first does the wiring and later calls return early.
void FrmMainTestArea::attachViews() {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        return;
    QTableWidget* tableV = v->testGridTable(TestQuantity::Voltage);
    // The voltage table stands for the whole set of widgets: if it is the one already wired, the
    // rest is too. Wiring it twice would make one double click send its setting twice; a different
    // table, as in a new window, is wired afresh.
    if (attachedTo_ == tableV)
        return;
    attachedTo_ = tableV;
    viewV_ = new TestGridView(tableV, &gridV_);
    viewC_ = new TestGridView(v->testGridTable(TestQuantity::Current), &gridC_);
    connect(viewV_, &TestGridView::DblClick, this,
            [this] { platform::startDetached("FrmMain.FGridV_DblClick", FGridV_DblClick()); });
    connect(viewC_, &TestGridView::DblClick, this,
            [this] { platform::startDetached("FrmMain.FGridC_DblClick", FGridC_DblClick()); });
    connect(viewV_, &TestGridView::KeyPress, this, &FrmMainTestArea::FGridV_KeyPress);
    connect(viewC_, &TestGridView::KeyPress, this, &FrmMainTestArea::FGridC_KeyPress);
    connect(viewV_, &TestGridView::KeyUp, this,
            [this](int key, Qt::KeyboardModifiers) { FGridV_KeyUp(key); });
    connect(viewC_, &TestGridView::KeyUp, this,
            [this](int key, Qt::KeyboardModifiers) { FGridC_KeyUp(key); });
    // Each chart view becomes a child of its box and is destroyed with it, so nothing is deleted
    // here.
    chartV_ = new DeviationChartView(v->chartBox(TestQuantity::Voltage), GridKind::Voltage);
    chartC_ = new DeviationChartView(v->chartBox(TestQuantity::Current), GridKind::Current);
    connect(chartV_, &DeviationChartView::DblClick, this, &FrmMainTestArea::PVV_DblClick);
    connect(chartC_, &DeviationChartView::DblClick, this, &FrmMainTestArea::PCV_DblClick);
}

void FrmMainTestArea::setUpTestGrids() {
    attachViews();
    gridV_.setRows(kHeaderRows);
    gridC_.setRows(kHeaderRows);
}

QCoro::Task<> FrmMainTestArea::CmbSpots_Click() {
    attachViews();
    if (const auto* v = frm_.view(); v && frm_.testAreaView() && v->browsingStoredTest())
        co_return; // browsing a stored test
    // The list is disabled while another procedure has the supply.
    if (frm_.supplyProcedureUnderWay())
        co_return;
    // Marks the supply as taken until this coroutine ends, thus also while the labels and charts
    // below are renewed; a second choice in the meantime is turned away by the check above.
    const FrmMain::ProcedureUnderWay identification(frm_, FrmMain::SupplyProcedure::Brief);
    // Taken before the wait. Asked for afterwards, opening() could already give the newer one, and
    // the change of port would pass unnoticed.
    const supply_session::OpeningToken opening = frm_.opening();
    co_await frm_.IdentifySupply(2);
    if (!opening->live()) {
        // A newer supply-port choice took over: the labels and charts follow its identification.
        if (frm_.live())
            frm_.leaveSpotLabelsToPortChoice();
        co_return;
    }
    ShowSpotLabelsAndCharts();
}

void FrmMainTestArea::ShowSpotLabelsAndCharts() {
    attachViews();
    const auto& state = frm_.state;
    if (TestAreaView* v = frm_.testAreaView()) {
        const int spots = frm_.view()->spotCount();
        // A rating of zero or less leaves the labels of that quantity as they are, since no spot
        // can be worked out from it.
        if (state.RatedVolt > 0) {
            v->setSpotLabel(TestAreaPart::VoltageLastSpot,
                            lastSpotLabel(GridKind::Voltage, state.RatedVolt));
            v->setSpotLabel(TestAreaPart::VoltageFirstSpot,
                            firstSpotLabel(GridKind::Voltage, state.RatedVolt, spots));
        }
        if (state.RatedCurr > 0) {
            v->setSpotLabel(TestAreaPart::CurrentLastSpot,
                            lastSpotLabel(GridKind::Current, state.RatedCurr));
            v->setSpotLabel(TestAreaPart::CurrentFirstSpot,
                            firstSpotLabel(GridKind::Current, state.RatedCurr, spots));
        }
    }
    if (state.Mode != StationMode::Wizard) {
        DrawVoltageChart();
        DrawCurrentChart();
    }
}

void FrmMainTestArea::FillVoltageSpots() {
    attachViews();
    const auto& state = frm_.state;
    const int spots = frm_.view() ? frm_.view()->spotCount() : 0;
    // The table is hidden while its rows are rebuilt, so it is not repainted row by row.
    TestAreaView* v = frm_.testAreaView();
    // Remembered, so that a table which was hidden before the refill is not brought up by it.
    const bool shown = v && v->partShown(TestAreaPart::VoltageGrid);
    if (v)
        v->setPartShown(TestAreaPart::VoltageGrid, false);
    fillSpots(gridV_, voltageSpotSettings(spots, state.VoltSpotStep, state.RatedVolt));
    if (v && shown)
        v->setPartShown(TestAreaPart::VoltageGrid, true);
    if (state.Mode != StationMode::Wizard)
        DrawVoltageChart();
}

// Step and rating come from the state, so both must be set before the call. The current chart is
// redrawn here in every mode, while FillVoltageSpots redraws the voltage chart outside the wizard
// mode.
void FrmMainTestArea::FillCurrentSpots() {
    attachViews();
    const auto& state = frm_.state;
    const int spots = frm_.view() ? frm_.view()->spotCount() : 0;
    fillSpots(gridC_, currentSpotSettings(spots, state.CurrSpotStep, state.RatedCurr));
    DrawCurrentChart();
}

// Works in three steps: read the place and visibility of the parts, let arrangeTestPanels compute
// the new arrangement, and write the result back. The writing has an order too: places, then
// frames and grids, then the charts, and last the visibility of chart boxes and panels.
void FrmMainTestArea::ArrangeTestPanels() {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        return;
    attachViews();
    const auto panel = [&](const PanelParts& parts) {
        ChartPanel p;
        p.panel = toTwipsRect(v->partTwips(parts.panel));
        p.chartBox = toTwipsRect(v->partTwips(parts.chart));
        p.upperBox = toTwipsRect(v->partTwips(parts.upper));
        p.lowerBox = toTwipsRect(v->partTwips(parts.lower));
        p.zeroLabel = toTwipsRect(v->partTwips(parts.zero));
        p.panelVisible = v->partShown(parts.panel);
        p.chartBoxVisible = v->partShown(parts.chart);
        return p;
    };
    TestArea before;
    before.voltage = panel(kPanelParts[0]);
    before.current = panel(kPanelParts[1]);
    before.voltageGrid = toTwipsRect(v->partTwips(TestAreaPart::VoltageGrid));
    before.currentGrid = toTwipsRect(v->partTwips(TestAreaPart::CurrentGrid));
    // The voltage grid speaks for both: its visibility goes in as gridsVisible, and the result is
    // applied to the current grid as well.
    before.gridsVisible = v->partShown(TestAreaPart::VoltageGrid);
    before.wizardFrameVisible = v->partShown(TestAreaPart::WizardFrame);
    before.headerFrameVisible = v->partShown(TestAreaPart::HeaderFrame);

    const auto& state = frm_.state;
    const QSizeF outer = v->outerTwips();
    const Arrangement out =
        arrangeTestPanels(before, {outer.width(), outer.height(), ChartView(state.ChartView),
                                   state.ResultsShown, calibration_wizard::modeNumber(state.Mode)});
    const TestArea& a = out.area;
    const auto apply = [&](const PanelParts& parts, const ChartPanel& p) {
        place(*v, parts.panel, p.panel);
        place(*v, parts.chart, p.chartBox);
        place(*v, parts.upper, p.upperBox);
        place(*v, parts.lower, p.lowerBox);
        place(*v, parts.zero, p.zeroLabel);
    };
    apply(kPanelParts[0], a.voltage);
    apply(kPanelParts[1], a.current);
    v->setPartShown(TestAreaPart::WizardFrame, a.wizardFrameVisible);
    v->setPartShown(TestAreaPart::HeaderFrame, a.headerFrameVisible);
    v->setPartShown(TestAreaPart::VoltageGrid, a.gridsVisible);
    v->setPartShown(TestAreaPart::CurrentGrid, a.gridsVisible);
    // Drawing comes after the placing, because drawChart works out its labels from the chart box's
    // new rectangle and may move the zero label once more. It comes before the chart boxes are
    // shown, so that a box appears with its labels already in place.
    if (out.redrawCharts) {
        DrawVoltageChart();
        DrawCurrentChart();
        v = frm_.testAreaView();
        if (!v)
            return;
    }
    v->setPartShown(TestAreaPart::VoltageChart, a.voltage.chartBoxVisible);
    v->setPartShown(TestAreaPart::CurrentChart, a.current.chartBoxVisible);
    v->setPartShown(TestAreaPart::VoltagePanel, a.voltage.panelVisible);
    v->setPartShown(TestAreaPart::CurrentPanel, a.current.panelVisible);
}

void FrmMainTestArea::DrawVoltageChart() {
    drawChart(GridKind::Voltage);
}

void FrmMainTestArea::DrawCurrentChart() {
    drawChart(GridKind::Current);
}

// Draws one chart in three steps: the two limit texts become limits, the labels around the chart
// box are placed by them, and the lines made from the grid's rows go to the chart view.
void FrmMainTestArea::drawChart(GridKind kind) {
    TestAreaView* v = frm_.testAreaView();
    if (!v)
        return;
    attachViews();
    const bool volts = kind == GridKind::Voltage;
    const TestQuantity q = testQuantity(kind);
    const PanelParts& parts = kPanelParts[volts ? 0 : 1];
    const ChartLimits limits = chartLimits(kind, v->limitText(q, 0), v->limitText(q, 1));
    // The texts that chartLimits gives back go into the fields, so the user reads the limits the
    // chart uses. Field 0 is the upper limit, field 1 the lower.
    v->setLimitText(q, 0, limits.upperText);
    v->setLimitText(q, 1, limits.lowerText);

    const int spots = frm_.view()->spotCount();
    const QRectF boxTwips = v->partTwips(parts.chart);
    const ChartLabels labels = chartLabels(boxTwips, limits, spots, v->zeroLabelTextHeight(q),
                                           v->partTwips(parts.firstSpot).width());
    // A zero line that comes out as no number (limits so large that subtracting 0.1 leaves them
    // equal) leaves the label where it is, as the failing step would.
    if (std::isfinite(labels.zeroTop)) {
        // Only the top moves; the label keeps its left edge and its size.
        QRectF zero = v->partTwips(parts.zero);
        zero.moveTop(labels.zeroTop);
        v->setPartTwips(parts.zero, zero);
        v->setPartShown(parts.zero, labels.zeroVisible);
    }
    for (const auto& [label, at] : {std::pair{parts.firstSpot, labels.firstSpot},
                                    std::pair{parts.lastSpot, labels.lastSpot}}) {
        QRectF r = v->partTwips(label);
        r.moveTopLeft(at);
        v->setPartTwips(label, r);
    }

    DeviationChartView* chart = volts ? chartV_.data() : chartC_.data();
    // The view keeps this chart until the next call, so a later edit of the grid shows after a
    // redraw, not by itself.
    if (chart)
        chart->setChart(
            deviationChart(volts ? gridV_ : gridC_, limits, spots, frm_.state.ModelIndex));
}
QCoro::Task<> FrmMainTestArea::sendSetting(TestGrid& grid) {
    // Another procedure has the supply: the double click does nothing meanwhile. It is one
    // exchange of its own, which the line puts after any other, so it holds no guard: a second
    // double click while the first one's reply comes is sent after it.
    if (frm_.supplyProcedureUnderWay())
        co_return;
    // A double click counts in the Setting column of a data row; elsewhere, or with no current
    // cell, nothing is sent.
    if (!grid.hasCurrentDataCell() || grid.column() != int(GridColumn::Setting))
        co_return;
    const bool volts = grid.kind() == GridKind::Voltage;
    const double setting = platform::leadingNumber(grid.text(grid.row(), GridColumn::Setting));
    // The setting in tenths of a volt or hundredths of an ampere; one that does not fit the
    // command's three digits is not sent.
    const int units =
        platform::clampToInt<int>(platform::roundHalfAway(setting * (volts ? 10 : 100)));
    if (volts)
        co_await frm_.SupplyExchange(protocol::Request::volt(units),
                                     protocol::CallSite::CalGridVolt);
    else
        co_await frm_.SupplyExchange(protocol::Request::curr(units),
                                     protocol::CallSite::CalGridCurr);
}

QCoro::Task<> FrmMainTestArea::FGridV_DblClick() {
    co_await sendSetting(gridV_);
}

QCoro::Task<> FrmMainTestArea::FGridC_DblClick() {
    co_await sendSetting(gridC_);
}

void FrmMainTestArea::FGridV_KeyPress(int charCode) {
    outputKeyPress(gridV_, charCode);
}

void FrmMainTestArea::FGridC_KeyPress(int charCode) {
    outputKeyPress(gridC_, charCode);
}

void FrmMainTestArea::FGridV_KeyUp(int key) {
    outputKeyUp(gridV_, key == Qt::Key_Delete);
}

void FrmMainTestArea::FGridC_KeyUp(int key) {
    outputKeyUp(gridC_, key == Qt::Key_Delete);
}

void FrmMainTestArea::FGridV_LeaveCell() {
    outputLeaveCell(gridV_);
}

void FrmMainTestArea::FGridC_LeaveCell() {
    outputLeaveCell(gridC_);
}

void FrmMainTestArea::LV_GotFocus(int index) {
    if (TestAreaView* v = frm_.testAreaView())
        v->selectLimitText(TestQuantity::Voltage, index);
}

void FrmMainTestArea::LC_GotFocus(int index) {
    if (TestAreaView* v = frm_.testAreaView())
        v->selectLimitText(TestQuantity::Current, index);
}

// Redrawing rewrites the limit text, which would undo a selection made earlier; the text is
// therefore selected after it, ready to be typed over.
void FrmMainTestArea::LV_KeyUp(int index, int key) {
    if (!platform::isEnterKey(key))
        return;
    DrawVoltageChart();
    LV_GotFocus(index);
}

void FrmMainTestArea::LC_KeyUp(int index, int key) {
    if (!platform::isEnterKey(key))
        return;
    DrawCurrentChart();
    LC_GotFocus(index);
}

// The index is not needed, as a redraw reads both limits of the quantity. Leaving a field thus
// applies an edit just as Enter does.
void FrmMainTestArea::LV_LostFocus(int) {
    DrawVoltageChart();
}

void FrmMainTestArea::LC_LostFocus(int) {
    DrawCurrentChart();
}

// Asking for the view that already stands goes back to Normal; asking for the other one switches
// to it directly. From Normal, the requests VoltageEnlarged, CurrentEnlarged and CurrentEnlarged
// lead to VoltageEnlarged, then CurrentEnlarged, then Normal.
void FrmMainTestArea::toggleView(std::int16_t enlarged) {
    auto& view = frm_.state.ChartView;
    view = view == enlarged ? std::int16_t(ChartView::Normal) : enlarged;
    if (TestAreaView* v = frm_.testAreaView())
        v->focusAwayFromTestArea();
    // Comes after the state is changed, so that a layout made from here sees the new view.
    frm_.Form_Resize();
}

void FrmMainTestArea::PVV_DblClick() {
    toggleView(std::int16_t(ChartView::VoltageEnlarged));
}

void FrmMainTestArea::PCV_DblClick() {
    toggleView(std::int16_t(ChartView::CurrentEnlarged));
}

} // namespace calibration_records
