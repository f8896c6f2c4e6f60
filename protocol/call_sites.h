#pragma once

#include "protocol/acceptance.h"
#include "protocol/command_frame.h"

#include <chrono>
#include <optional>
#include <span>

namespace protocol {

// Every place in the programs that sends a command. The senders take awaited count, time-out,
// tries and acceptance test from the table instead of writing the numbers at each call.
enum class CallSite {
    // Single-supply panel
    ConnectGmax,
    ConnectGovp,
    ConnectSess,
    ConnectGeepPowerOn, // GEEP "004": characters 5-6 hold the output state at power-on
    ConnectGets,
    EndSessionEnds,
    PollVolt,    // typed or mouse-stepped set voltage
    PollCurr,    // typed or mouse-stepped set current
    PollSout,    // output toggle
    ExtStepVolt, // External Timed Program step; awaits more than the acknowledgement has
    ExtStepCurr,
    PollGpal,
    PollGetd,
    SettingSovp,
    SettingGovp,
    SettingPoww,
    ReadProgram,     // GETP
    ReadPresets,     // GETM
    SaveProgramStep, // PROP, one per step
    SavePreset,      // PROM, one per preset
    RunProgramStep,  // PROP, upload before RUNP
    RunProgram,      // RUNP
    StopProgram,     // STOP
    RunPresetStore,  // PROM before RUNM
    RunPresetRecall, // RUNM
    // Multi-supply panel
    ScanGmax,
    RosterGmax, // awaits 13 of a 10-character reply; accepts from 6 characters
    RosterGovp,
    MultiPollGetd,
    MultiSetVolt,
    MultiSetCurr,
    // Recalibration program, always at address 0
    CalStartSess,
    CalIdentifyGmax,
    CalSerialGeep, // rows 156-159, one try per row
    CalRowGeep,    // one row for the calibration engine
    CalDumpGeep,   // the whole EEPROM for the table editor
    CalWizardSout, // SOUT "0" before calibrating
    CalWizardCurr, // CURR "100" before calibrating
    CalSetVolt,    // 0.1 s: a walk's start and end values, the first set of a point
    CalStepVolt,   // 0.2 s: the step down and back of a correction pass, verification
    CalGridVolt,   // 0.3 s: double click on a test grid's setting
    CalSetCurr,
    CalStepCurr, // also the low-output settling
    CalGridCurr,
    CalGetd,             // calibration and voltage verification readings: not empty
    CalSettleGetd,       // low-output settling
    CalCurrentPointGetd, // current point readings: at least 8 characters
    CalVerifyCurrentGetd,
    CalCorrectSeep,  // correction of a calibration point, reply not examined
    CalBaseDataSeep, // up to 11 tries
    CalSerialSeep,   // a second try after an empty reply
    CalEditorSeep,
    CalDefineSout,
    CalEnds,
};

struct CallSiteInfo {
    CallSite site;
    Command command;
    int awaited;                       // characters awaited
    std::chrono::milliseconds timeout; // longest wait for them
    int tries;                         // at most this many exchanges
    // How the caller accepts the reply; nullopt when it is not examined or only read.
    std::optional<AcceptanceTest> acceptance;
};

const CallSiteInfo& callSite(CallSite site);
// The whole table, in the order of CallSite.
std::span<const CallSiteInfo> allCallSites();

} // namespace protocol
