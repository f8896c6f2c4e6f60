/*
 * Starts the window in the four station modes and compares what it shows with a table of
 * expectations. A ModeCase carries the mode and its expected panels, texts, models and labels; one
 * parameterised test starts a run in that mode and walks the case, while the panel lists are
 * derived from one base list by adding and removing names. Two further tests cover the wizard
 * mode, one for its geometry and captions and one for starting when no supply can be reached. In
 * all of them start() must return a false value before the window is read.
 */
#include "calibration_wizard/twips_geometry.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;
using trimwell_test::TrimwellRun;
using trimwell_test::WindowControls;

// The object names that the visibility check walks, with array members written as name(index). A
// name that stands in a case's shown list but not here is never looked at, so a new panel has to
// be entered here as well.
const char* const kEveryPanel[] = {
    "LabelVC",     "CmbSpots",    "LabelPort(0)", "CmbCommPort", "LabelPort(1)", "CmbEqPort",
    "CekEEP",      "CekReport",   "CmdPrint",     "Picture_SNs", "Check_SNs",    "Cmb_SNs",
    "LineS",       "Frame2",      "Frame1",       "ImgPro(0)",   "CekOnlyRead",  "CekSmallCal",
    "Command1(0)", "Command1(1)", "ProgressBar1", "Label4(4)",   "Frame4",       "PC",
    "FGridV",      "FGridC",      "PB(0)",        "PB(1)",       "Frame3",       "PEEP",
    "StatusBar1",
};

// One row of expectations for a station mode. The two status texts belong to StatusPanels[1] and
// StatusPanels[2], and the models are compared with their order.
struct ModeCase {
    const char* name;
    StationMode mode;
    std::vector<const char*> shown; // every other panel of kEveryPanel is hidden
    // A one-sided list: a control that is missing from it is not checked for being enabled.
    std::vector<const char*> disabled;
    bool maximised;
    const char* statusPanel1;
    const char* statusPanel2;
    const char* caption;
    std::vector<const char*> models;
    bool labPro0Shown;
};

// GoogleTest finds this by the argument's type and prints the case name in a failure message where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(StartupModes, ShowEnableAndCaption) {
    const ModeCase& c = GetParam();
    TrimwellRun run(c.mode);
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    ASSERT_TRUE(w.widget.isVisible());

    for (const char* name : kEveryPanel) {
        SCOPED_TRACE(name);
        QWidget* control = w.widget.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(control);
        // The names are compared as text, because two equal string literals need not share one
        // address.
        const bool shown = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) {
                               return std::string_view(s) == name;
                           }) != c.shown.end();
        // isVisibleTo also counts hidden parents below the window, so a panel inside a hidden
        // frame is hidden too, even if nobody hid the panel itself.
        EXPECT_EQ(control->isVisibleTo(&w.widget), shown);
    }
    for (const char* name : c.disabled) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(w.widget.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled());
    }
    EXPECT_EQ(w.widget.isMaximized(), c.maximised);
    EXPECT_EQ(w.StatusPanels[1]->text(), QString::fromLatin1(c.statusPanel1));
    EXPECT_EQ(w.StatusPanels[2]->text(), QString::fromLatin1(c.statusPanel2));
    EXPECT_EQ(w.widget.windowTitle(), QString::fromLatin1(c.caption));
    QStringList models;
    for (const char* model : c.models)
        models << QString::fromLatin1(model);
    QStringList listed;
    for (int i = 0; i < w.CmbModel->count(); ++i)
        listed << w.CmbModel->itemText(i);
    EXPECT_EQ(listed, models);
    EXPECT_EQ(w.CmbModel->currentIndex(), 0) << "the 20 V / 10 A supply";

    // Header boxes, the serial number and the step labels.
    EXPECT_EQ(w.TxtH[0]->text(), "0000");
    EXPECT_EQ(w.TxtH[4]->text(), "ABC123");
    EXPECT_EQ(run.frm().state.ClientModel, "0000");
    EXPECT_EQ(run.frm().state.TypedSerial, "ABC123");
    EXPECT_EQ(run.frm().state.EquipmentText, "HP-34401A 6.5DMM SN:US51827304");
    EXPECT_EQ(run.frm().state.AmbientText, "25");
    EXPECT_EQ(run.frm().state.TesterText, c.mode == StationMode::Line ? "" : "K512-031");
    // Asked relative to Frame1, since the wizard mode hides that frame and a question relative to
    // the window would then give false whatever the label's own state is.
    EXPECT_EQ(w.LabPro[0]->isVisibleTo(w.Frame1), c.labPro0Shown);
    // Without the first label the other two close up around the middle one: the first goes from
    // 330 to 105 and the third from 990 to 890, while the second stays at 660.
    EXPECT_EQ(twipsGeometry(w.LabPro[0]).top(), c.labPro0Shown ? 330 : 330 - 225);
    EXPECT_EQ(twipsGeometry(w.LabPro[1]).top(), 660);
    EXPECT_EQ(twipsGeometry(w.LabPro[2]).top(), c.labPro0Shown ? 990 : 990 - 100);

    // State after start-up.
    const FrmMainState& s = run.frm().state;
    // A start-up that went well still leaves RunFailed true, so the flag by itself does not tell
    // that a step went wrong.
    EXPECT_TRUE(s.RunFailed);
    EXPECT_EQ(s.ChartView, 2);
    EXPECT_FALSE(s.ResultsShown);
    EXPECT_TRUE(s.SerialChanged) << "set by the supply-port choice";
    EXPECT_EQ(s.StepTexts[4], "Calibration Current (Output terminals must be short)");
    EXPECT_EQ(w.ProgressBar1->maximum(), 10);

    // The window's activation puts the focus on Picture1.
    QApplication::setActiveWindow(&w.widget);
    // Activation and the focus change come through the event loop, so the focus has to be waited
    // for.
    EXPECT_TRUE(test_support::waitUntil([&] { return QApplication::focusWidget() == w.Picture1; }));
}

const char* const kVersionCaption = "Calibration 20V/10A (Equipment HP-34401A) V1.0.0";
// The 20 panels that the three non-wizard cases start from. kFullWithGrids copies this list while
// the program's globals are initialised, which happens in the order of definition within a source
// file, so this list has to stay above it.
const std::vector<const char*> kFullPanels = {
    "LabelVC",     "CmbSpots",     "LabelPort(0)", "CmbCommPort", "LabelPort(1)",
    "CmbEqPort",   "CekEEP",       "CekReport",    "Picture_SNs", "Check_SNs",
    "Frame2",      "Frame1",       "CekOnlyRead",  "CekSmallCal", "Command1(0)",
    "Command1(1)", "ProgressBar1", "Label4(4)",    "Frame4",      "StatusBar1"};

// Works on its own copy, so the base list stays intact for the other cases. A name that is not in
// the list leaves the copy unchanged.
std::vector<const char*> without(std::vector<const char*> panels, const char* gone) {
    std::erase_if(panels, [&](const char* p) { return std::string_view(p) == gone; });
    return panels;
}
// Appends without looking for a duplicate; a name given twice does no harm, as the test asks just
// whether it is present.
std::vector<const char*> with(std::vector<const char*> panels, const char* added) {
    panels.push_back(added);
    return panels;
}

// Modes 0 and 1 show the test grids from start-up on; mode 2 only once results are shown.
const std::vector<const char*> kFullWithGrids = with(with(kFullPanels, "FGridV"), "FGridC");

// The last argument names the tests after their case, and GoogleTest needs those names to be
// unique and made of letters, digits and underscores. As an example of the derived lists,
// VerifyOnly takes the 22 names with grids, drops CekEEP and adds ImgPro(0), so 22 of the 31
// panels must be visible and the other 9 hidden.
INSTANTIATE_TEST_SUITE_P(
    Trimwell, StartupModes,
    ::testing::Values(ModeCase{"Full",
                               StationMode::Full,
                               kFullWithGrids,
                               {"Command1(0)"},
                               true,
                               "",
                               "Will original base data write into VKT",
                               kVersionCaption,
                               {"VKT-3120", "VKT-3240", "VKT-3360"},
                               true},
                      ModeCase{"VerifyOnly",
                               StationMode::VerifyOnly,
                               with(without(kFullWithGrids, "CekEEP"), "ImgPro(0)"),
                               {"CekOnlyRead", "CekSmallCal", "Command1(0)"},
                               true,
                               "",
                               "Will original base data write into VKT",
                               kVersionCaption,
                               {"VKT-3120", "VKT-3240", "VKT-3360"},
                               false},
                      ModeCase{"Line",
                               StationMode::Line,
                               with(kFullPanels, "ImgPro(0)"),
                               {"TxtH(4)", "CmbModel", "Command1(0)"},
                               false,
                               "",
                               "Calibration Voltage (Output voltage must is off)",
                               kVersionCaption,
                               {"20V/10A", "40V/5A", "60V/3.3A"},
                               false},
                      ModeCase{"Wizard",
                               StationMode::Wizard,
                               {"LabelPort(0)", "CmbCommPort", "LineS", "Frame2", "Command1(1)",
                                "ProgressBar1", "Label4(4)", "PC", "StatusBar1"},
                               {"TxtH(4)", "CmbModel"},
                               false,
                               "Connected power supply rating",
                               "20V/10A",
                               "Trimwell",
                               {"20V/10A", "40V/5A", "60V/3.3A"},
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupWizard, TheWizardWindowAndItsControls) {
    TrimwellRun run(StationMode::Wizard);
    ASSERT_FALSE(run.start());
    WindowControls& w = run.window();
    EXPECT_EQ(run.frm().windowOuterTwips(), QSizeF(6765, 5175));
    EXPECT_EQ(w.LabelPort[0]->text(), "Setup  ");
    EXPECT_EQ(w.Command1[1]->text(), "START  >");
    EXPECT_EQ(w.Command1[1]->font().pointSize(), 10);
    EXPECT_EQ(twipsGeometry(w.Frame2), QRectF(150, 450, 6345, 3810));
    EXPECT_EQ(twipsGeometry(w.Command1[1]), QRectF(4160, 2560, 1200, 405));
    EXPECT_EQ(twipsGeometry(w.ProgressBar1).topLeft(), QPointF(450, 3260));
    EXPECT_EQ(twipsGeometry(w.PC), QRectF(555, 855, 5545, 1800));
    EXPECT_EQ(twipsGeometry(w.LineS).left(), twipsGeometry(w.LabelPort[0]).left());
    EXPECT_EQ(twipsGeometry(w.LineS).width(), 105);
    // The layout placed the hidden editor panel in the right-hand area.
    EXPECT_EQ(twipsGeometry(w.PEEP).left(), 6025);
    // The same rule as at the design size of the other modes, window width less 6280: 6765 - 6280
    // = 485. The left edge does not depend on the width and stays at 6025.
    EXPECT_EQ(twipsGeometry(w.PEEP).width(), 485);
    EXPECT_EQ(twipsGeometry(w.Frame3).left(), 6025);
    EXPECT_FALSE(run.frm().Db) << "mode 3 opens no database";
}

TEST(StartupWizard, WithoutASupplyTheWindowStillShows) {
    // Two ways to lack a supply have to end alike: a port on which nothing answers, and no port at
    // all. Neither counts as a failed start; the window comes up, says so in its status bar and
    // offers REFRESH on the button that otherwise reads START.
    for (const bool portExists : {true, false}) {
        SCOPED_TRACE(portExists ? "nothing answers" : "no port");
        trimwell_test::RunOptions options;
        options.supply = portExists ? std::optional<std::string>("") : std::nullopt;
        TrimwellRun run(StationMode::Wizard, options);
        ASSERT_FALSE(run.start());
        EXPECT_TRUE(run.window().widget.isVisible());
        EXPECT_EQ(run.window().StatusPanels[2]->text(), "No Connection");
        EXPECT_EQ(run.window().Command1[1]->text(), "REFRESH");
        EXPECT_FALSE(run.frm().state.SupplyConnected);
    }
}

} // namespace
