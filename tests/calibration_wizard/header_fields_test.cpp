/*
 * Drives the header boxes of a real window and checks what the form keeps from them. Most texts
 * reach the state on each change, and the ambient box is also rewritten as whole degrees while it
 * is edited. The client model is different: it is taken over when focus leaves its box. The tests
 * therefore move real keyboard focus, which needs the window to be active first.
 */
#include "calibration_wizard/header_rules.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;
using test_support::waitUntil;
using trimwell_test::TrimwellRun;

class HeaderFields : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(run.start());
        QApplication::setActiveWindow(&run.window().widget);
        // Qt gives keyboard focus to widgets of the active window, and activation may arrive
        // later, so it is awaited. A failure here keeps the test body from running.
        ASSERT_TRUE(waitUntil([&] { return run.window().widget.isActiveWindow(); }));
    }
    QLineEdit* box(int index) { return run.window().TxtH[static_cast<std::size_t>(index)]; }
    void focus(int index) {
        box(index)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return box(index)->hasFocus(); }));
    }

    TrimwellRun run{StationMode::Full};
};

TEST_F(HeaderFields, TheAmbientBoxKeepsWholeDegrees) {
    // Fractions round downwards, so -2.5 becomes -3 and not -2. An empty text and a number too
    // large for a double both give 0.
    const struct {
        const char* text;
        const char* kept;
    } cases[] = {{"23.7", "23"}, {"", "0"}, {"-2.5", "-3"}, {"1e400", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box(kAmbientBox)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(box(kAmbientBox)->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(run.frm().state.AmbientText, QString::fromLatin1(c.kept));
    }
    // A point typed after digits disappears at once.
    focus(kAmbientBox);
    // Selecting everything makes the typed digits replace the old text instead of joining it.
    box(kAmbientBox)->selectAll();
    QTest::keyClicks(box(kAmbientBox), "26.");
    EXPECT_EQ(box(kAmbientBox)->text(), "26");
    QTest::keyClicks(box(kAmbientBox), "5");
    EXPECT_EQ(run.frm().state.AmbientText, box(kAmbientBox)->text());
}

TEST_F(HeaderFields, TextsFollowTheBoxes) {
    box(kEquipmentBox)->setText("DMM 2");
    box(kTesterBox)->setText("Q. A.");
    box(kSerialBox)->setText(" SN 7 ");
    const FrmMainState& s = run.frm().state;
    EXPECT_EQ(s.EquipmentText, "DMM 2");
    EXPECT_EQ(s.TesterText, "Q. A.");
    EXPECT_EQ(s.TypedSerial, " SN 7 ") << "unchanged, blanks included";
}

TEST_F(HeaderFields, EnteringABoxSelectsItsWholeText) {
    for (int index : {kClientModelBox, kEquipmentBox, kAmbientBox, kTesterBox, kSerialBox}) {
        SCOPED_TRACE(index);
        focus(index);
        EXPECT_EQ(box(index)->selectedText(), box(index)->text());
        // Without this check an empty box would pass, as an empty selection equals an empty text.
        EXPECT_FALSE(box(index)->text().isEmpty());
    }
}

TEST_F(HeaderFields, TheClientModelChangesOnlyWhenItsBoxIsLeft) {
    EXPECT_EQ(box(kClientModelBox)->text(), "0000");
    EXPECT_EQ(run.frm().state.ClientModel, "0000");
    focus(kClientModelBox);
    box(kClientModelBox)->setText("M-55");
    EXPECT_EQ(run.frm().state.ClientModel, "0000") << "a change of text alone";
    // Moving the focus to another box is what counts as leaving this one.
    focus(kTesterBox);
    EXPECT_EQ(run.frm().state.ClientModel, "M-55");

    // Leaving the serial-number box looks the client model up: none is stored, so "0000";
    // the client model itself waits until its box is left.
    focus(kSerialBox);
    focus(kTesterBox);
    EXPECT_EQ(box(kClientModelBox)->text(), "0000");
    EXPECT_EQ(run.frm().state.ClientModel, "M-55");
}

} // namespace
