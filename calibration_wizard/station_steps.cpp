/*
 * Works out where a press takes the wizard, from the position and the station mode. Each
 * transition takes the position by value and returns a changed copy, so nothing is remembered here
 * and the caller has to show the result. The marks tell how far the wizard has come. The step
 * texts and the header check are plain lookups beside these transitions.
 */
#include "calibration_wizard/station_steps.h"

#include "calibration_wizard/header_rules.h"

namespace calibration_wizard {

namespace {

// The step texts are "Calibration Voltage (...)": from the 12th character on drops the word
// and keeps the blank after it.
constexpr int kStepWordLength = 11;

bool isFull(StationMode mode) {
    return mode == StationMode::Full;
}

// Entries of FrmMain.StepTexts: mode 2 has its own texts for the two calibration steps.
int voltageTextIndex(StationMode mode) {
    return mode == StationMode::Line ? 3 : 2;
}

int currentTextIndex(StationMode mode) {
    return mode == StationMode::Line ? 5 : 4;
}

} // namespace

WizardPosition startPosition(StationMode mode) {
    // The value-initialised pictures are all 0, which is Tick, and Back starts disabled.
    WizardPosition p;
    p.marks[kDefineStep] = !isFull(mode);
    p.caption = kNextCaption;
    return p;
}

BackOutcome backPress(WizardPosition p, StationMode mode, const std::array<QString, 6>& texts) {
    BackOutcome out;
    // The marks are tested from the last step backwards. An earlier mark is normally still shown
    // beside a later one, so testing Define first would hide the other cases.
    if (p.marks[kCurrentStep]) {
        p.marks[kDefineStep] = true;
        p.marks[kVoltageStep] = true;
        // With the texts of stationStepTexts() in mode 0 this gives " Current (Output terminals
        // must be short)".
        out.statusText = texts[currentTextIndex(mode)].mid(kStepWordLength);
        p.backEnabled = true;
        out.focusBack = true;
    } else if (p.marks[kVoltageStep]) {
        p.marks[kDefineStep] = true;
        p.marks[kVoltageStep] = false;
        out.statusText = texts[voltageTextIndex(mode)].mid(kStepWordLength);
        // With the Voltage mark gone, only mode 0 still has a step to go back to, Define.
        p.backEnabled = isFull(mode);
    } else {
        // In modes 1 and 2 statusText stays nullopt and the Define mark is left as it is.
        if (isFull(mode)) {
            p.marks[kDefineStep] = false;
            p.marks[kVoltageStep] = false;
            // The Define text is not "Calibration ...": shown whole.
            out.statusText = texts[0];
        }
        p.backEnabled = false;
    }
    // Hidden only after the branches, because the first of them tests this mark.
    p.marks[kCurrentStep] = false;
    p.caption = kNextCaption;
    out.position = p;
    return out;
}

NextOutcome nextPress(WizardPosition p, StationMode mode) {
    NextOutcome out;
    p.backEnabled = false;
    p.caption = kStopCaption;
    if (p.marks[kCurrentStep]) {
        p.marks = {!isFull(mode), false, false};
        out.action = NextAction::Rewind;
        out.focusForward = true;
    } else if (p.marks[kVoltageStep]) {
        // The last mark shown selects the step after it: marks {true, true, false} run Current and
        // {true, false, false} run Voltage. The marks themselves are not changed for a step that
        // runs.
        out.action = NextAction::Current;
    } else if (p.marks[kDefineStep]) {
        out.action = NextAction::Voltage;
    } else {
        out.action = isFull(mode) ? NextAction::Define : NextAction::None;
    }
    out.position = p;
    return out;
}

WizardPosition stopPress(WizardPosition p, StationMode mode) {
    // Each rollback leaves the marks from which nextPress gives the stopped step again: {true,
    // true, true} becomes {true, true, false}, which gives Current. With no mark shown, no branch
    // applies and backEnabled keeps its incoming value.
    if (p.marks[kCurrentStep]) {
        p.marks[kDefineStep] = true;
        p.marks[kVoltageStep] = true;
        p.backEnabled = true;
    } else if (p.marks[kVoltageStep]) {
        p.marks[kDefineStep] = true;
        p.marks[kVoltageStep] = false;
        p.backEnabled = isFull(mode);
    } else if (p.marks[kDefineStep]) {
        p.marks[kDefineStep] = !isFull(mode);
        p.marks[kVoltageStep] = false;
        p.backEnabled = false;
    }
    p.marks[kCurrentStep] = false;
    p.caption = kNextCaption;
    return p;
}

WizardPosition firstStep(WizardPosition p, StationMode mode) {
    // In mode 0 no mark is left, so a following nextPress gives Define; in modes 1 and 2 the
    // Define mark remains and it gives Voltage.
    p.marks = {!isFull(mode), false, false};
    p.backEnabled = false;
    p.caption = kNextCaption;
    return p;
}

WizardPosition labelDoubleClick(WizardPosition p, int index) {
    // The range tests must come before the array access, which has no bounds check of its own.
    if (index < 0 || index >= static_cast<int>(p.marks.size()) || p.marks[index])
        return p;
    p.marks[index] = true;
    p.pictures[index] = MarkPicture::Tick;
    return p;
}

ForwardPress forwardPress(const QString& caption) {
    if (caption == kNextCaption)
        return ForwardPress::Next;
    if (caption == kStopCaption)
        return ForwardPress::Stop;
    if (caption == kFulfillCaption)
        return ForwardPress::Fulfill;
    return ForwardPress::Nothing;
}

const std::array<QString, 6>& stationStepTexts() {
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // returned reference.
    static const std::array<QString, 6> texts = {
        QStringLiteral("Will original base data write into VKT"),
        QStringLiteral("Will SN , Max Output V & I and basic data write to DUT"),
        QStringLiteral("Calibration Voltage (Output terminals must be open)"),
        QStringLiteral("Calibration Voltage (Output voltage must is off)"),
        QStringLiteral("Calibration Current (Output terminals must be short)"),
        QStringLiteral("Calibration Current (Output voltage must is on)"),
    };
    return texts;
}

std::optional<HeaderGap> headerGap(const std::array<QString, 5>& texts) {
    // The rows stand in the order of checking, not of box numbers, so an empty ambient box is
    // reported before an empty client model.
    static const HeaderGap order[] = {
        {kAmbientBox, QStringLiteral("Please enter Ambient Temp (Deg C) !"), {}},
        {kEquipmentBox, QStringLiteral("Please enter Equipment !"), {}},
        {kTesterBox, QStringLiteral("Please enter Tested By !"), {}},
        {kClientModelBox, {}, QString::fromLatin1(kNoClientModel)},
        {kSerialBox, {}, QStringLiteral("00000000")},
    };
    // One gap is reported per call. With boxes 0 and 4 both empty, the first call gives "0000" for
    // box 0, and a second call with that filled in gives "00000000" for box 4. A box holding only
    // a blank counts as filled.
    for (const HeaderGap& gap : order) {
        if (texts[static_cast<std::size_t>(gap.box)].isEmpty())
            return gap;
    }
    return std::nullopt;
}

} // namespace calibration_wizard
