/*
 * Checks the wizard's step logic as plain functions: a position goes in, and a new position,
 * partly with an action, status text or focus flag, comes out. Most tests walk a table whose rows
 * give the marks before and after a press, with the row's name as the trace. The three marks stand
 * in the order Define, Voltage, Current, and the last one set decides what a press does. No window
 * or device is involved.
 */
#include "calibration_wizard/station_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace calibration_wizard;

constexpr StationMode kFull = StationMode::Full;
constexpr StationMode kVerify = StationMode::VerifyOnly;
constexpr StationMode kLine = StationMode::Line;

using Marks = std::array<bool, 3>;

// Leaves the pictures as WizardPosition creates them, so a test about pictures sets them on the
// result.
WizardPosition at(Marks marks, const QString& caption = kNextCaption, bool back = false) {
    WizardPosition p;
    p.marks = marks;
    p.caption = caption;
    p.backEnabled = back;
    return p;
}

const std::array<QString, 6>& kStepTexts = stationStepTexts();

// Outside Full the first mark is set from the start, so the rule "run the step after the last
// mark" leads straight to Voltage.
TEST(StationStart, ModeZeroStartsBeforeDefineAndTheOthersBeforeVoltage) {
    EXPECT_EQ(startPosition(kFull), at({false, false, false}));
    EXPECT_EQ(startPosition(kVerify), at({true, false, false}));
    EXPECT_EQ(startPosition(kLine), at({true, false, false}));
}

struct BackCase {
    const char* name;
    StationMode mode;
    Marks before;
    Marks after;
    bool backEnabled;
    const char* status; // nullptr: the status bar is not written
    bool focusBack;
};

// Back clears the last mark and shows the text of the step that is now next: {true, true, true}
// becomes {true, true, false} with the Current text. Back stays enabled unless the result is the
// mode's first position, so {true, false, false} enables it in Full only. Focus goes to Back only
// when the result stands before Current. The last row shows that marks missing below the cleared
// one are filled in.
const BackCase kBackCases[] = {
    {"mode 0 after the current step",
     kFull,
     {true, true, true},
     {true, true, false},
     true,
     " Current (Output terminals must be short)",
     true},
    {"mode 2 after the current step",
     kLine,
     {true, true, true},
     {true, true, false},
     true,
     " Current (Output voltage must is on)",
     true},
    {"mode 0 after the voltage step",
     kFull,
     {true, true, false},
     {true, false, false},
     true,
     " Voltage (Output terminals must be open)",
     false},
    {"mode 1 after the voltage step",
     kVerify,
     {true, true, false},
     {true, false, false},
     false,
     " Voltage (Output terminals must be open)",
     false},
    {"mode 2 after the voltage step",
     kLine,
     {true, true, false},
     {true, false, false},
     false,
     " Voltage (Output voltage must is off)",
     false},
    {"mode 0 after Define",
     kFull,
     {true, false, false},
     {false, false, false},
     false,
     "Will original base data write into VKT",
     false},
    {"mode 0 at the start",
     kFull,
     {false, false, false},
     {false, false, false},
     false,
     "Will original base data write into VKT",
     false},
    {"mode 1 before the voltage step",
     kVerify,
     {true, false, false},
     {true, false, false},
     false,
     nullptr,
     false},
    {"mode 0 Curr marked by hand alone",
     kFull,
     {false, false, true},
     {true, true, false},
     true,
     " Current (Output terminals must be short)",
     true},
};

TEST(StationBack, GoesOneStepBackFromEveryPosition) {
    for (const BackCase& c : kBackCases) {
        SCOPED_TRACE(c.name);
        // Starting from the Fulfill caption with Back enabled proves that both are set by the
        // press and not merely carried over.
        const BackOutcome out = backPress(at(c.before, kFulfillCaption, true), c.mode, kStepTexts);
        EXPECT_EQ(out.position, at(c.after, kNextCaption, c.backEnabled));
        // An absent text means the status bar is left alone, which differs from writing an empty
        // one.
        EXPECT_EQ(out.statusText.has_value(), c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(out.statusText.value_or(QString()), QString::fromUtf8(c.status));
        }
        EXPECT_EQ(out.focusBack, c.focusBack);
    }
}

struct NextCase {
    const char* name;
    StationMode mode;
    Marks before;
    Marks after;
    NextAction action;
};

// The last mark set picks the action even when earlier ones are missing, so {false, true, false}
// runs Current. Marks stay as they were except on a rewind, which returns to the mode's start:
// {true, true, true} gives {false, false, false} in Full and {true, false, false} in Line. With no
// mark at all only Full has a step to run, Define; VerifyOnly gives None.
const NextCase kNextCases[] = {
    {"mode 0 at the start runs Define",
     kFull,
     {false, false, false},
     {false, false, false},
     NextAction::Define},
    {"mode 0 after Define runs Voltage",
     kFull,
     {true, false, false},
     {true, false, false},
     NextAction::Voltage},
    {"mode 1 at the start runs Voltage",
     kVerify,
     {true, false, false},
     {true, false, false},
     NextAction::Voltage},
    {"after Voltage runs Current",
     kLine,
     {true, true, false},
     {true, true, false},
     NextAction::Current},
    {"mode 0 after Current rewinds to Define",
     kFull,
     {true, true, true},
     {false, false, false},
     NextAction::Rewind},
    {"mode 2 after Current rewinds to Voltage",
     kLine,
     {true, true, true},
     {true, false, false},
     NextAction::Rewind},
    {"mode 0 with Curr marked by hand only rewinds",
     kFull,
     {false, false, true},
     {false, false, false},
     NextAction::Rewind},
    {"mode 1 with no mark runs nothing",
     kVerify,
     {false, false, false},
     {false, false, false},
     NextAction::None},
    {"Volt marked by hand runs Current",
     kFull,
     {false, true, false},
     {false, true, false},
     NextAction::Current},
};

TEST(StationNext, RunsTheStepAfterTheLastMarkWithStopAndBackDisabled) {
    for (const NextCase& c : kNextCases) {
        SCOPED_TRACE(c.name);
        const NextOutcome out = nextPress(at(c.before, kNextCaption, true), c.mode);
        // The Stop caption and the disabled Back are expected for every action, including Rewind
        // and None, where no step starts.
        EXPECT_EQ(out.position, at(c.after, kStopCaption, false));
        EXPECT_EQ(out.action, c.action);
        EXPECT_EQ(out.focusForward, c.action == NextAction::Rewind);
    }
}

// The running marks already include the step under way. nextPress does not set that mark itself,
// so it has to be set between the two calls.
struct StopCase {
    const char* name;
    StationMode mode;
    Marks running;
    Marks after;
    bool backEnabled;
};

// Stop takes back the mark of the running step: {true, true, false} becomes {true, false, false},
// so the next press runs Voltage again. Outside Full the Define mark is never taken back, which is
// why the last row keeps its marks.
const StopCase kStopCases[] = {
    {"mode 0 during Define", kFull, {true, false, false}, {false, false, false}, false},
    {"mode 0 during Voltage", kFull, {true, true, false}, {true, false, false}, true},
    {"mode 1 during Voltage", kVerify, {true, true, false}, {true, false, false}, false},
    {"mode 2 during Voltage", kLine, {true, true, false}, {true, false, false}, false},
    {"mode 0 during Current", kFull, {true, true, true}, {true, true, false}, true},
    {"mode 2 during Current", kLine, {true, true, true}, {true, true, false}, true},
    {"mode 1 while nothing runs", kVerify, {true, false, false}, {true, false, false}, false},
};

TEST(StationStop, RollsTheMarksBackAndShowsNext) {
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stopPress(at(c.running, kStopCaption, false), c.mode),
                  at(c.after, kNextCaption, c.backEnabled));
    }
}

TEST(StationFirstStep, RestartAndFulfillReturnToTheModesFirstStepKeepingPictures) {
    for (StationMode mode : {kFull, kVerify, kLine}) {
        SCOPED_TRACE(modeNumber(mode));
        WizardPosition finished = at({true, true, true}, kFulfillCaption, true);
        finished.pictures = {MarkPicture::Tick, MarkPicture::Cross, MarkPicture::Tick};
        // The Define mark is the only one that depends on the mode: cleared for Full, kept for the
        // other two.
        WizardPosition expected = at({mode != kFull, false, false}, kNextCaption, false);
        expected.pictures = finished.pictures;
        EXPECT_EQ(firstStep(finished, mode), expected);
    }
}

TEST(StationLabels, DoubleClickShowsAHiddenMarkWithTheTickAndKeepsAShownOne) {
    WizardPosition p = at({true, false, false}, kNextCaption, true);
    // All pictures start as crosses, so a tick can only come from the double click.
    p.pictures = {MarkPicture::Cross, MarkPicture::Cross, MarkPicture::Cross};
    WizardPosition volt = labelDoubleClick(p, kVoltageStep);
    EXPECT_EQ(volt.marks, (Marks{true, true, false}));
    EXPECT_EQ(volt.pictures[kVoltageStep], MarkPicture::Tick);
    // Define is already shown, so its cross must survive; index 3 lies past the last mark and must
    // change nothing.
    EXPECT_EQ(labelDoubleClick(p, kDefineStep), p);
    EXPECT_EQ(labelDoubleClick(p, 3), p);
}

// The caption itself selects the action, so spacing and case count: "Next   >" has three spaces,
// and "Next >" with one does nothing. Changing a button's text therefore changes what it does.
TEST(StationCaptions, OnlyTheExactCaptionsPress) {
    EXPECT_EQ(forwardPress(QStringLiteral("Next   >")), ForwardPress::Next);
    EXPECT_EQ(forwardPress(QStringLiteral("Stop")), ForwardPress::Stop);
    EXPECT_EQ(forwardPress(QStringLiteral("Fulfill")), ForwardPress::Fulfill);
    for (const char* other : {"Next >", "NEXT  >", "START  >", "CLOSE", "stop", ""})
        EXPECT_EQ(forwardPress(QString::fromLatin1(other)), ForwardPress::Nothing) << other;
}

struct HeaderCase {
    const char* name;
    std::array<const char*, 5> texts;
    int box; // -1: complete
    const char* message;
    const char* defaultText;
};

// The rows fix the order of the checks: equipment and ambient temperature come before the tester,
// then the client model, then the serial number. A gap carries either a message or a default text,
// never both. With boxes 0, 3 and 4 empty, only the tester's message is given.
const HeaderCase kHeaderCases[] = {
    {"complete", {"M1", "HP", "25", "Ann", "SN1"}, -1, "", ""},
    {"ambient and tester empty: only the ambient",
     {"M1", "HP", "", "", "SN1"},
     2,
     "Please enter Ambient Temp (Deg C) !",
     ""},
    {"equipment before tester", {"M1", "", "25", "", "SN1"}, 1, "Please enter Equipment !", ""},
    {"tester", {"M1", "HP", "25", "", "SN1"}, 3, "Please enter Tested By !", ""},
    {"messages before the client model",
     {"", "HP", "25", "", ""},
     3,
     "Please enter Tested By !",
     ""},
    {"only the client model", {"", "HP", "25", "Ann", "SN1"}, 0, "", "0000"},
    {"client model before serial", {"", "HP", "25", "Ann", ""}, 0, "", "0000"},
    {"only the serial number", {"M1", "HP", "25", "Ann", ""}, 4, "", "00000000"},
};

TEST(StationHeader, TheFirstEmptyBoxInCheckOrderGetsItsMessageOrDefault) {
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(c.name);
        std::array<QString, 5> texts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::fromLatin1(c.texts[i]);
        const std::optional<HeaderGap> gap = headerGap(texts);
        // Fatal on a mismatch, because the lines below read the gap; a complete header has none
        // and moves on to the next row.
        ASSERT_EQ(gap.has_value(), c.box >= 0);
        if (!gap)
            continue;
        EXPECT_EQ(gap->box, c.box);
        EXPECT_EQ(gap->message, QString::fromLatin1(c.message));
        EXPECT_EQ(gap->defaultText, QString::fromLatin1(c.defaultText));
    }
}

} // namespace
