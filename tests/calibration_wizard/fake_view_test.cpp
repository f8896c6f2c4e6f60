/*
 * Runs the supply procedures against a scripted view instead of a window. FrmMain writes to the
 * view, the fake keeps part of what it is told in plain fields, and the test reads those fields
 * after each task has finished. Header texts also travel back: writing a box calls the form's
 * change handler, so the form's own copy can follow. The view has to be attached before a
 * procedure runs, and ending the program detaches it again.
 */
#include "calibration_wizard/frm_main.h"
#include "calibration_wizard/header_rules.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace calibration_wizard;
using test_support::runTask;
using trimwell_test::RunOptions;
using trimwell_test::TrimwellRun;

// The controls as a script: what the procedures set is recorded, widths follow a fixed rule.
class FakeView : public FrmMainView {
public:
    explicit FakeView(FrmMain& frm) : frm_(frm) {}

    QString headerText(int box) const override { return header_.value(box); }
    // Writing the text a box already holds returns before the handler is called, so a handler that
    // writes the same text back cannot recurse for ever. A box never written counts as empty, so
    // writing an empty text to it notifies nobody.
    void setHeaderText(int box, const QString& text) override {
        if (header_.value(box) == text)
            return;
        // The handler receives just the box index, so the new text must be stored before it is
        // called.
        header_[box] = text;
        frm_.TxtH_Change(box);
    }
    int commPortIndex() const override { return comm; }
    int eqPortIndex() const override { return eq; }
    void selectCommPort(int index) override { comm = index; }
    void selectEqPort(int index) override { eq = index; }
    void setPortListsEnabled(bool enabled) override { portsEnabled = enabled; }
    void setSpotListEnabled(bool) override {}
    void selectSpotCount(int) override {}
    int spotCount() const override { return 40; }
    void showModelIndex(int index) override { model = index; }
    void setCurrentLimitTexts(const QString& upper, const QString&) override {
        // Only the upper limit is kept; the lower text is dropped and cannot be checked through
        // this view.
        currentLimit = upper;
    }
    double instructionPanelWidth() const override { return 5545; }
    // Ten plain characters measure 1000 and ten bold ones 1200 whatever fonts are installed, which
    // lets the test expect exact positions.
    double instructionTextWidth(const QString& text, TextStyle style) const override {
        return text.size() * (style.bold ? 120.0 : 100.0);
    }
    void showInstructions(const std::vector<PanelLine>& shown) override { lines = shown; }
    void setWizardCaption(const QString& text) override { caption = text; }
    void setStatusPanel(int panel, const QString& text) override { status[panel] = text; }
    void setWindowCaption(const QString& text) override { title = text; }
    void setBusyCursor(bool busy) override { busyCursor = busy; }
    QString wizardCaption() const override { return caption; }
    void setWizardEnabled(bool enabled) override { wizardEnabled = enabled; }
    void focusWizardButton() override {}
    void setBackEnabled(bool) override {}
    // The step indexes a three-element array without a check, so it must be 0, 1 or 2.
    bool stepMarkVisible(int step) const override { return marks[step]; }
    void showStepMark(int step, bool visible) override { marks[step] = visible; }
    void setStepMarkPicture(int, StepPicture) override {}
    bool onlyReadChecked() const override { return false; }
    bool niceCalChecked() const override { return false; }
    int progressValue() const override { return progress; }
    int progressMaximum() const override { return progressMax; }
    void setProgressValue(int value) override { progress = value; }
    void setProgressMaximum(int maximum) override { progressMax = maximum; }
    void setProgressVisible(bool) override {}
    bool chartsVisible() const override { return false; }
    void setTestGridVisible(TestQuantity, bool) override {}
    bool testGridsLeftOfChartPanels() const override { return false; }
    void showResultsMaximised() override {}
    QString spotCountText() const override { return QString(); }
    bool browsingStoredTest() const override { return false; }
    void focusHeaderBox(int) override {}
    void showPassingStatus(const QString&, int) override {}

    // The model starts at -1, so a later 2 shows that a procedure really set it.
    int comm = 0, eq = 1, model = -1, progress = 0, progressMax = 10;
    bool portsEnabled = true, busyCursor = false, wizardEnabled = true;
    std::array<bool, 3> marks{};
    QString currentLimit, caption, title;
    std::map<int, QString> status;
    std::vector<PanelLine> lines;

private:
    FrmMain& frm_;
    QMap<int, QString> header_;
};

// The procedures run widget-free over a view of their own: identification and the serial
// number with a scripted view.
TEST(FakeView, IdentificationAndSerialNumberWithoutAWindow) {
    RunOptions options;
    options.supply = "00:60V/3.3A,serial=F1";
    options.window = false;
    TrimwellRun run(StationMode::Wizard, options);
    // Declared after the run, the view is destroyed before the form it refers to; endProgram below
    // has cleared the form's pointer by then.
    FakeView view(run.frm());
    run.frm().attachView(&view);
    // The test never calls start(), so the line is given its COM number directly.
    run.frm().Comm1().line().setComNumber(1);
    run.frm().state.RunFailed = true; // as after start-up: the pauses pass at once

    runTask(run.frm().ReadSerialNumber());
    // F1 comes from the supply options. The box and the form's copy are checked separately,
    // because the copy depends on the change handler being called.
    EXPECT_EQ(view.headerText(kSerialBox), "F1");
    EXPECT_EQ(run.frm().state.TypedSerial, "F1");
    EXPECT_FALSE(view.busyCursor);

    runTask(run.frm().IdentifySupply(2));
    EXPECT_EQ(view.model, 2);
    EXPECT_EQ(view.currentLimit, "0.05A");
    EXPECT_EQ(view.caption, "START  >");
    EXPECT_EQ(view.status[2], "60V/3.3A");
    ASSERT_EQ(view.lines.size(), 5u);
    // The heading is centred: 21 bold characters take 2520 of the 5545 wide panel, and half of the
    // remaining 3025 rounds to 1513.
    EXPECT_EQ(view.lines[0], (PanelLine{1513, 100, "Voltage Recalibration", kBoldUnderlined}));
    EXPECT_EQ(view.lines[4], (PanelLine{900, 1240, "START.", kBold}));

    // A step under way disables the lists of any view.
    {
        // The guard disables the lists while it lives and enables them again when the block ends,
        // so the braces decide which check sees which state.
        const FrmMain::ProcedureUnderWay step(run.frm(), FrmMain::SupplyProcedure::Step);
        EXPECT_FALSE(view.portsEnabled);
    }
    EXPECT_TRUE(view.portsEnabled);

    // Once the program ends the view is no longer used.
    run.frm().endProgram(0);
    EXPECT_EQ(run.frm().view(), nullptr);
    // Clearing the caption first makes any later write visible: the procedure must still finish
    // without a view and leave this text empty.
    view.caption.clear();
    runTask(run.frm().IdentifySupply(2));
    EXPECT_EQ(view.caption, "");
    EXPECT_EQ(run.programEnds(), std::vector<int>{0});
}

} // namespace
