#pragma once

#include "calibration_records/deviation_chart.h"
#include "calibration_records/frm_main_records.h"
#include "calibration_records/test_grid.h"
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/test_area_calls.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>

class QTableWidget;

namespace calibration_records {

class DeviationChartView;
class TestGridView;

// The recalibration window's test area and records: the spot grids FGridV and FGridC with their
// cell handlers, the spot-count choice, the arrangement of the test panels, the two deviation
// charts with their limit boxes, and the records, browsing, statistics and report
// (FrmMainRecords). It lives as long as the window's FrmMain (the grids' data outlive the
// controls), shows everything through FrmMain's views (TestAreaView, FrmMainView) and attaches
// its grid and chart views to the surfaces TestAreaView lends once a window exists.
class FrmMainTestArea : public QObject, public calibration_wizard::TestAreaCalls {
    Q_OBJECT
public:
    explicit FrmMainTestArea(calibration_wizard::FrmMain& frm);
    ~FrmMainTestArea() override;

    // The test grids' data; the window's tables show them.
    TestGrid& FGridV() { return gridV_; }
    TestGrid& FGridC() { return gridC_; }
    // The records, browsing, statistics and the report.
    FrmMainRecords& records() { return records_; }

    // Called by FrmMain.
    void setUpTestGrids() override;
    QCoro::Task<> CmbSpots_Click() override;
    void ShowSpotLabelsAndCharts() override;
    void FillVoltageSpots() override;
    void FillCurrentSpots() override;
    void ArrangeTestPanels() override;
    void DrawVoltageChart() override;
    void DrawCurrentChart() override;
    std::optional<QString> LookupClientModel() override;
    std::optional<QString> SaveSnRecord() override;
    QCoro::Task<> CmdPrint_Click() override;
    // Verification against the meter (frm_main_verification.cpp).
    QCoro::Task<> VerifyVoltage() override;
    QCoro::Task<> VerifyCurrent() override;
    // The result grids and charts, brought on screen by the verification's first reading.
    void ShowResultGrids();

    // Cell handlers of the grids.
    QCoro::Task<> FGridV_DblClick();
    QCoro::Task<> FGridC_DblClick();
    void FGridV_KeyPress(int charCode);
    void FGridC_KeyPress(int charCode);
    void FGridV_KeyUp(int key);
    void FGridC_KeyUp(int key);
    void FGridV_LeaveCell();
    void FGridC_LeaveCell();

    // The records' handlers (FrmMainRecords).
    QCoro::Task<> Check_SNs_Click() override;
    void Cmb_SNs_Click() override;
    void Cmb_SNs_KeyUp(int key) override;
    QCoro::Task<> CmdReadSN_Click() override;
    void CekReport_Click() override;
    void Cmd3_Click() override;
    void TxtDate_GotFocus(int index) override;
    void TxtDate_KeyUp(int index, int key) override;

    // The limit boxes LV(0..1), LC(0..1) and the charts' double clicks.
    void LV_GotFocus(int index) override;
    void LC_GotFocus(int index) override;
    void LV_KeyUp(int index, int key) override;
    void LC_KeyUp(int index, int key) override;
    void LV_LostFocus(int index) override;
    void LC_LostFocus(int index) override;
    void PVV_DblClick();
    void PCV_DblClick();

private:
    class VerificationWindow;
    // The view of a grid while a window shows it.
    TestGridView* gridView(GridKind kind) const;
    // Attaches the views to the window's controls when a window exists and they are new.
    void attachViews();
    QCoro::Task<> sendSetting(TestGrid& grid);
    void drawChart(GridKind kind);
    void toggleView(std::int16_t enlarged);

    calibration_wizard::FrmMain& frm_;
    TestGrid gridV_{GridKind::Voltage};
    TestGrid gridC_{GridKind::Current};
    FrmMainRecords records_;
    // The window's voltage table, while the views show on that window's surfaces.
    QPointer<QTableWidget> attachedTo_;
    QPointer<TestGridView> viewV_, viewC_;
    QPointer<DeviationChartView> chartV_, chartC_;
};

// The window's name for a test grid's quantity.
inline calibration_wizard::TestQuantity testQuantity(GridKind kind) {
    return kind == GridKind::Voltage ? calibration_wizard::TestQuantity::Voltage
                                     : calibration_wizard::TestQuantity::Current;
}

// The factory the window is built with.
std::unique_ptr<calibration_wizard::TestAreaCalls> makeTestArea(calibration_wizard::FrmMain& frm);

// The test area of a window built with makeTestArea (null for any other).
FrmMainTestArea* testAreaOf(calibration_wizard::FrmMain& frm);

} // namespace calibration_records
