// The verification against the meter over the recalibration window: the runs of
// verification.cpp with the window's state, links, procedures and controls as their host.

#include "calibration_records/frm_main_test_area.h"

#include "calibration_records/test_grid_view.h"
#include "calibration_records/verification.h"
#include "calibration_wizard/twips_geometry.h"

namespace calibration_records {

using calibration_wizard::FrmMain;

// The runs' host over the window's views. The view is asked for on every call: it is gone once
// the window closes, and the run then touches nothing (live() turns false as well).
class FrmMainTestArea::VerificationWindow : public VerificationHost {
public:
    // As a nested class it reaches the area's private frm_, grids and gridView(). Both members are
    // references, so the host must not outlive the area; VerifyVoltage and VerifyCurrent keep it
    // in their own coroutine frame for the length of a run.
    explicit VerificationWindow(FrmMainTestArea& area) : area_(area), frm_(area.frm_) {}

    calibration_wizard::FrmMainState& state() override { return frm_.state; }
    TestGrid& grid(GridKind kind) override {
        return kind == GridKind::Voltage ? area_.gridV_ : area_.gridC_;
    }
    bool live() const override { return frm_.live(); }

    QCoro::Task<QString> SupplyExchange(protocol::Result<protocol::Request> request,
                                        protocol::CallSite site) override {
        // The request stays in this frame while the window's exchange reads it.
        co_return co_await frm_.SupplyExchange(request, site);
    }
    // A plain forwarder rather than a coroutine: the caller awaits FrmMain's own task, and command
    // is moved because it is not used here again.
    QCoro::Task<float> MeterQuery(QString command, int count, float timeoutSeconds) override {
        return frm_.MeterQuery(std::move(command), count, timeoutSeconds);
    }
    QCoro::Task<> Delay(float seconds) override { return frm_.Delay(seconds); }

    QCoro::Task<> IdentifySupply(int which) override { return frm_.IdentifySupply(which); }
    void FillVoltageSpots() override { area_.FillVoltageSpots(); }
    void FillCurrentSpots() override { area_.FillCurrentSpots(); }
    QCoro::Task<> SettleLowOutput(int which) override { return frm_.SettleLowOutput(which); }
    void FailCalV() override { frm_.FailCalV(); }
    void FailCalC() override { frm_.FailCalC(); }
    void DrawVoltageChart() override { area_.DrawVoltageChart(); }
    void DrawCurrentChart() override { area_.DrawCurrentChart(); }
    void ShowResultGrids() override { area_.ShowResultGrids(); }

    void setBusyCursor(bool busy) override {
        if (auto* v = frm_.view())
            v->setBusyCursor(busy);
    }
    void setStatusText(const QString& text) override {
        if (auto* v = frm_.view())
            v->setStatusPanel(2, text);
    }
    void setWizardCaption(const QString& caption) override {
        if (auto* v = frm_.view())
            v->setWizardCaption(caption);
    }
    bool onlyReadChecked() const override {
        const auto* v = frm_.view();
        return v && v->onlyReadChecked();
    }
    // 0 also stands for "no window", so a run must not take it for a choice the operator made.
    int spotCount() const override {
        const auto* v = frm_.view();
        return v ? v->spotCount() : 0;
    }
    int progressValue() const override {
        const auto* v = frm_.view();
        return v ? v->progressValue() : 0;
    }
    // Returns 0 once the window is gone, so a caller that divides by the maximum needs its own
    // check for 0.
    int progressMaximum() const override {
        const auto* v = frm_.view();
        return v ? v->progressMaximum() : 0;
    }
    void setProgressValue(int value) override {
        if (auto* v = frm_.view())
            v->setProgressValue(value);
    }
    void setProgressMaximum(int maximum) override {
        if (auto* v = frm_.view())
            v->setProgressMaximum(maximum);
    }
    void showStepMark(int step, bool visible) override {
        if (auto* v = frm_.view())
            v->showStepMark(step, visible);
    }
    // Chooses between tick and cross; whether the mark is seen at all is set separately through
    // showStepMark.
    void setStepMarkTick(int step, bool tick) override {
        if (auto* v = frm_.view())
            v->setStepMarkPicture(step, tick ? calibration_wizard::StepPicture::Tick
                                             : calibration_wizard::StepPicture::Cross);
    }
    void setGridVisible(GridKind kind, bool visible) override {
        if (auto* v = frm_.view())
            v->setTestGridVisible(testQuantity(kind), visible);
    }
    bool gridsLeftOfPanels() const override {
        const auto* v = frm_.view();
        return v && v->testGridsLeftOfChartPanels();
    }
    // Gives a default GridScroll when the grid is not on screen. The table's height is converted
    // to twips because the cell's top and height come in twips, so the three can be compared
    // directly.
    GridScroll gridScroll(GridKind kind) const override {
        const TestGridView* view = area_.gridView(kind);
        if (!view)
            return {};
        GridScroll scroll;
        scroll.height = calibration_wizard::twipsGeometry(view->table()).height();
        scroll.cellTop = view->cellTopTwips();
        scroll.cellHeight = view->cellHeightTwips();
        scroll.topRow = view->topRow();
        return scroll;
    }
    void setTopRow(GridKind kind, int row) override {
        if (TestGridView* view = area_.gridView(kind))
            view->setTopRow(row);
    }

private:
    FrmMainTestArea& area_;
    FrmMain& frm_;
};

// The window is checked first, so no grid view is handed out without a test area on screen. The
// members are QPointers and read as null once Qt has destroyed the view, so callers must test the
// result.
TestGridView* FrmMainTestArea::gridView(GridKind kind) const {
    if (!frm_.testAreaView())
        return nullptr;
    return kind == GridKind::Voltage ? viewV_.data() : viewC_.data();
}

QCoro::Task<> FrmMainTestArea::VerifyVoltage() {
    // Must be a named local: it lives in the coroutine frame across the co_await and so spans the
    // whole run, ending on return or exception. An unnamed temporary would end at this line.
    const FrmMain::ProcedureUnderWay verification(frm_, FrmMain::SupplyProcedure::Step);
    // Comes before the run starts, because gridScroll and setTopRow find their grid through the
    // attached views and do nothing useful without them.
    attachViews();
    VerificationWindow host(*this);
    co_await verifyVoltage(host);
}

// Same order as VerifyVoltage: mark the procedure, attach the views, then run with a host that is
// destroyed before the mark is released.
QCoro::Task<> FrmMainTestArea::VerifyCurrent() {
    const FrmMain::ProcedureUnderWay verification(frm_, FrmMain::SupplyProcedure::Step);
    attachViews();
    VerificationWindow host(*this);
    co_await verifyCurrent(host);
}

void FrmMainTestArea::ShowResultGrids() {
    // Set before the window check, so the state records that results are shown even when there is
    // no window to show them on.
    frm_.state.ResultsShown = true;
    if (!frm_.testAreaView())
        return;
    attachViews();
    if (auto* v = frm_.view())
        v->showResultsMaximised();
    // Runs last, so that the arrangement sees the attached views and whatever showResultsMaximised
    // changed.
    ArrangeTestPanels();
}

} // namespace calibration_records
