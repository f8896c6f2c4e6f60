// The test area of the recalibration window: spot grids, spot-count choice, test panel
// arrangement and deviation charts over the window's controls; the records are
// FrmMainRecords' (frm_main_records.cpp).

#include "calibration_records/frm_main_test_area.h"

#include "calibration_records/deviation_chart_view.h"
#include "calibration_records/grid_cell_rules.h"
#include "calibration_records/spot_settings.h"
#include "calibration_records/test_grid_view.h"
#include "calibration_records/test_panel_arrangement.h"
#include "calibration_wizard/frm_main_window.h"
#include "calibration_wizard/header_rules.h"
#include "calibration_wizard/twips_geometry.h"
#include "platform/detached_task.h"
#include "platform/fitted_text.h"
#include "platform/key_codes.h"
#include "platform/number_text.h"
#include "platform/twips_colour.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <cmath>

namespace calibration_records {

using calibration_wizard::FrmMain;
using calibration_wizard::FrmMainWindow;
using calibration_wizard::StationMode;
using calibration_wizard::twipsGeometry;

namespace {

TwipsRect toTwipsRect(const QRectF& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

QRectF toRectF(const TwipsRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// Places a control unless the rectangle is already its place, so an unchanged control keeps
// the exact twips it stands at.
void place(QWidget* control, const TwipsRect& twips) {
    if (toTwipsRect(twipsGeometry(control)) != twips)
        calibration_wizard::setTwipsGeometry(control, toRectF(twips));
}

// The spot labels size themselves to their caption, keeping their left and top, so that the
// chart can centre them under their spots.
void setAutoSizedCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    QRectF r = twipsGeometry(label);
    r.setWidth(platform::pixelsToTwips(label->fontMetrics().horizontalAdvance(caption)));
    calibration_wizard::setTwipsGeometry(label, r);
}

} // namespace

FrmMainTestArea::FrmMainTestArea(FrmMain& frm) : frm_(frm), records_(frm, gridV_, gridC_) {
    connect(&gridV_, &TestGrid::leavingCell, this, &FrmMainTestArea::FGridV_LeaveCell);
    connect(&gridC_, &TestGrid::leavingCell, this, &FrmMainTestArea::FGridC_LeaveCell);
}

FrmMainTestArea::~FrmMainTestArea() = default;

std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(FrmMain& frm) {
    return std::make_unique<FrmMainTestArea>(frm);
}

void FrmMainTestArea::windowCreated(FrmMainWindow& window) {
    records_.connectWindow(window);
}

FrmMainTestArea* testAreaOf(FrmMain& frm) {
    return dynamic_cast<FrmMainTestArea*>(&frm.testArea());
}

void FrmMainTestArea::attachViews() {
    FrmMainWindow* w = frm_.window();
    if (!w || attachedTo_ == w)
        return;
    attachedTo_ = w;
    viewV_ = new TestGridView(w->FGridV, &gridV_);
    viewC_ = new TestGridView(w->FGridC, &gridC_);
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
    chartV_ = new DeviationChartView(w->PVV, GridKind::Voltage);
    chartC_ = new DeviationChartView(w->PCV, GridKind::Current);
    connect(chartV_, &DeviationChartView::DblClick, this, &FrmMainTestArea::PVV_DblClick);
    connect(chartC_, &DeviationChartView::DblClick, this, &FrmMainTestArea::PCV_DblClick);
    for (QLineEdit* box : {w->LV[0], w->LV[1], w->LC[0], w->LC[1]})
        box->installEventFilter(this);
}

bool FrmMainTestArea::eventFilter(QObject* watched, QEvent* event) {
    FrmMainWindow* w = frm_.window();
    if (!w)
        return false;
    for (int i = 0; i < 2; ++i) {
        const bool volts = watched == w->LV[i];
        if (!volts && watched != w->LC[i])
            continue;
        switch (event->type()) {
        case QEvent::FocusIn:
            volts ? LV_GotFocus(i) : LC_GotFocus(i);
            break;
        case QEvent::FocusOut:
            volts ? LV_LostFocus(i) : LC_LostFocus(i);
            break;
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                volts ? LV_KeyUp(i, key->key()) : LC_KeyUp(i, key->key());
            break;
        }
        default:
            break;
        }
    }
    return false;
}

void FrmMainTestArea::setUpTestGrids() {
    attachViews();
    gridV_.setRows(kHeaderRows);
    gridC_.setRows(kHeaderRows);
}

QCoro::Task<> FrmMainTestArea::CmbSpots_Click() {
    attachViews();
    if (FrmMainWindow* w = frm_.window(); w && w->Check_SNs->isChecked())
        co_return; // browsing a stored test
    const supply_session::OpeningToken opening = frm_.opening();
    co_await frm_.IdentifySupply(2);
    if (!opening->live())
        co_return;
    const auto& state = frm_.state;
    if (FrmMainWindow* w = frm_.window()) {
        const int spots = w->spotCount();
        if (state.RatedVolt > 0) {
            setAutoSizedCaption(w->LVT[1], lastSpotLabel(GridKind::Voltage, state.RatedVolt));
            setAutoSizedCaption(w->LVT[0],
                                firstSpotLabel(GridKind::Voltage, state.RatedVolt, spots));
        }
        if (state.RatedCurr > 0) {
            setAutoSizedCaption(w->LCT[1], lastSpotLabel(GridKind::Current, state.RatedCurr));
            setAutoSizedCaption(w->LCT[0],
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
    FrmMainWindow* w = frm_.window();
    const bool shown = w && !w->FGridV->isHidden();
    if (w)
        w->FGridV->hide();
    fillSpots(gridV_, voltageSpotSettings(spots, state.VoltSpotStep, state.RatedVolt));
    if (w && shown)
        w->FGridV->show();
    if (state.Mode != StationMode::Wizard)
        DrawVoltageChart();
}

void FrmMainTestArea::FillCurrentSpots() {
    attachViews();
    const auto& state = frm_.state;
    const int spots = frm_.view() ? frm_.view()->spotCount() : 0;
    fillSpots(gridC_, currentSpotSettings(spots, state.CurrSpotStep, state.RatedCurr));
    DrawCurrentChart();
}

void FrmMainTestArea::ArrangeTestPanels() {
    FrmMainWindow* w = frm_.window();
    if (!w)
        return;
    attachViews();
    const auto panel = [&](int k, QWidget* box, QLabel* zero) {
        const auto& limits = k == 0 ? w->LV : w->LC;
        ChartPanel p;
        p.panel = toTwipsRect(twipsGeometry(w->PB[k]));
        p.chartBox = toTwipsRect(twipsGeometry(box));
        p.upperBox = toTwipsRect(twipsGeometry(limits[0]));
        p.lowerBox = toTwipsRect(twipsGeometry(limits[1]));
        p.zeroLabel = toTwipsRect(twipsGeometry(zero));
        p.panelVisible = !w->PB[k]->isHidden();
        p.chartBoxVisible = !box->isHidden();
        return p;
    };
    TestArea before;
    before.voltage = panel(0, w->PVV, w->LVA);
    before.current = panel(1, w->PCV, w->LCA);
    before.voltageGrid = toTwipsRect(twipsGeometry(w->FGridV));
    before.currentGrid = toTwipsRect(twipsGeometry(w->FGridC));
    before.gridsVisible = !w->FGridV->isHidden();
    before.wizardFrameVisible = !w->Frame2->isHidden();
    before.headerFrameVisible = !w->Frame4->isHidden();

    const auto& state = frm_.state;
    const QSizeF outer = w->outerTwips();
    const Arrangement out =
        arrangeTestPanels(before, {outer.width(), outer.height(), ChartView(state.ChartView),
                                   state.ResultsShown, calibration_wizard::modeNumber(state.Mode)});
    const TestArea& a = out.area;
    const auto apply = [&](int k, QWidget* box, QLabel* zero, const ChartPanel& p) {
        const auto& limits = k == 0 ? w->LV : w->LC;
        place(w->PB[k], p.panel);
        place(box, p.chartBox);
        place(limits[0], p.upperBox);
        place(limits[1], p.lowerBox);
        place(zero, p.zeroLabel);
    };
    apply(0, w->PVV, w->LVA, a.voltage);
    apply(1, w->PCV, w->LCA, a.current);
    w->Frame2->setVisible(a.wizardFrameVisible);
    w->Frame4->setVisible(a.headerFrameVisible);
    w->FGridV->setVisible(a.gridsVisible);
    w->FGridC->setVisible(a.gridsVisible);
    if (out.redrawCharts) {
        DrawVoltageChart();
        DrawCurrentChart();
        w = frm_.window();
        if (!w)
            return;
    }
    w->PVV->setVisible(a.voltage.chartBoxVisible);
    w->PCV->setVisible(a.current.chartBoxVisible);
    w->PB[0]->setVisible(a.voltage.panelVisible);
    w->PB[1]->setVisible(a.current.panelVisible);
}

void FrmMainTestArea::DrawVoltageChart() {
    drawChart(GridKind::Voltage);
}

void FrmMainTestArea::DrawCurrentChart() {
    drawChart(GridKind::Current);
}

void FrmMainTestArea::drawChart(GridKind kind) {
    FrmMainWindow* w = frm_.window();
    if (!w)
        return;
    attachViews();
    const bool volts = kind == GridKind::Voltage;
    const auto& limitBoxes = volts ? w->LV : w->LC;
    const ChartLimits limits = chartLimits(kind, limitBoxes[0]->text(), limitBoxes[1]->text());
    limitBoxes[0]->setText(limits.upperText);
    limitBoxes[1]->setText(limits.lowerText);
    for (QLineEdit* limitBox : limitBoxes)
        platform::fitText(limitBox);

    QWidget* box = volts ? w->PVV : w->PCV;
    QLabel* zero = volts ? w->LVA : w->LCA;
    const auto& spotLabels = volts ? w->LVT : w->LCT;
    const int spots = w->spotCount();
    const QRectF boxTwips = twipsGeometry(box);
    // The zero label's text height in the panel's font.
    const double zeroHeight = platform::pixelsToTwips(zero->fontMetrics().height());
    const ChartLabels labels =
        chartLabels(boxTwips, limits, spots, zeroHeight, twipsGeometry(spotLabels[0]).width());
    // A zero line that comes out as no number (limits so large that subtracting 0.1 leaves them
    // equal) leaves the label where it is, as the failing step would.
    if (std::isfinite(labels.zeroTop)) {
        calibration_wizard::setTwipsTop(zero, labels.zeroTop);
        zero->setVisible(labels.zeroVisible);
    }
    calibration_wizard::moveTwips(spotLabels[0], labels.firstSpot);
    calibration_wizard::moveTwips(spotLabels[1], labels.lastSpot);

    DeviationChartView* chart = volts ? chartV_.data() : chartC_.data();
    if (chart)
        chart->setChart(
            deviationChart(volts ? gridV_ : gridC_, limits, spots, frm_.state.ModelIndex));
}

QCoro::Task<> FrmMainTestArea::sendSetting(TestGrid& grid) {
    // An EEPROM editor transfer has the supply: the double click does nothing meanwhile.
    if (frm_.editorTransferUnderWay())
        co_return;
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
    if (FrmMainWindow* w = frm_.window())
        w->LV[index]->selectAll();
}

void FrmMainTestArea::LC_GotFocus(int index) {
    if (FrmMainWindow* w = frm_.window())
        w->LC[index]->selectAll();
}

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

void FrmMainTestArea::LV_LostFocus(int) {
    DrawVoltageChart();
}

void FrmMainTestArea::LC_LostFocus(int) {
    DrawCurrentChart();
}

void FrmMainTestArea::toggleView(std::int16_t enlarged) {
    auto& view = frm_.state.ChartView;
    view = view == enlarged ? std::int16_t(ChartView::Normal) : enlarged;
    if (FrmMainWindow* w = frm_.window())
        w->Picture1->setFocus();
    frm_.Form_Resize();
}

void FrmMainTestArea::PVV_DblClick() {
    toggleView(std::int16_t(ChartView::VoltageEnlarged));
}

void FrmMainTestArea::PCV_DblClick() {
    toggleView(std::int16_t(ChartView::CurrentEnlarged));
}

} // namespace calibration_records
