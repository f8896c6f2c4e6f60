#pragma once

#include "program_tables/axis_ranges.h"
#include "program_tables/data_log.h"
#include "program_tables/external_program.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

// The form-level variables of the single-supply window. The object is created with the panel's
// first opening and lives until the program ends: closing the panel removes the controls but
// keeps these values ("kept" variables), while the set-up and the connect sequence reset the ones
// they own. Widget-free, so every procedure of the panel (and the table store) can reach it
// whether or not the window is on screen.

// A data log: (channel, i), channel 0 volts and 1 amperes, i = 0 the newest sample, i sampling
// intervals old. kLogEnd in the voltage of an element ends the data; kNoReading is a sample
// without a valid reading.
struct DataLog {
    static constexpr int kSamples = program_tables::kLogSamples;
    static constexpr float kLogEnd = program_tables::kLogEnd;
    static constexpr float kNoReading = program_tables::kNoReading;

    program_tables::LogValues values{};

    float& operator()(int channel, int i) { return values[channel][i]; }
    float operator()(int channel, int i) const { return values[channel][i]; }
    // Marks the log empty: the end mark in the first voltage and current element only.
    void markEmpty() { program_tables::markLogEmpty(values); }
};

// Items of the image list ImageList1 that the output switch and the lock picture show. kNone is a
// picture that shows no list item yet; it matches none of the tests of the poll cycle.
enum class PictureItem : int {
    kNone = 0,
    OutputOn = 5,
    OutputOff = 6,
    OutputOnHover = 7,
    OutputOffHover = 8,
    Locked = 9, // remote mode entered, or the supply's lock lamp lit
    Unlocked = 10,
};

inline bool showsOutputOn(PictureItem item) {
    return item == PictureItem::OutputOn || item == PictureItem::OutputOnHover;
}
inline bool showsOutputOff(PictureItem item) {
    return item == PictureItem::OutputOff || item == PictureItem::OutputOffHover;
}

// The trend chart's axis ranges (ChartVMin ... ChartTEnd) are the base: the connect sequence sets
// them, the axis boxes change them, and the chart reads them as they stand.
struct MainFrmState : program_tables::ChartRanges {
    // A loaded log holds no data until the table store fills it, so choosing "Log" before that
    // draws nothing rather than 1801 samples of 0 V.
    MainFrmState() { LoadedLog.markEmpty(); }

    // The supply the panel drives and its latest readings, written by the poll cycle, the connect
    // sequence and the unload.
    QString SupplyAddress = QStringLiteral("00"); // bus address "00" to "31"
    QString ReadVolt = QStringLiteral("-1");      // volts as text, "-1" without a reading
    QString ReadCurr = QStringLiteral("-1");      // amperes as text, "-1" without a reading
    QString ReadWatt;                             // watts as text, computed from the two
    bool CcMode = false;                          // the supply regulates constant-current

    QString LastReply; // reply text of the latest exchange of the panel's procedures
    bool CellEditorPlaced = false;

    // Mirror of the supply's front panel, as last decoded from a front-panel reply.
    bool SkipPanelRead = false; // the next accepted front-panel reply leaves volts/amps alone
    QString PanelVolt;          // form "0.00"
    QString PanelCurr;          // form "0.000"
    QString PanelLine3;         // third display line, decoded only while the timer is lit
    bool PanelTimerOn = false;
    QString PanelTimerA;
    QString PanelTimerB;
    QString PanelSetVolt;
    QString PanelSetCurr;
    bool PanelCcLamp = false;
    bool PanelOutputOff = false;
    bool PanelLockLamp = false;

    // Live sampling time base.
    std::int32_t SampleStartTime = 0; // whole s on the sampler's schedule clock
    std::int32_t SampleCount = 0;     // samples since SampleStartTime

    // Pending actions, taken and cleared by the poll cycle.
    std::array<bool, 2> LcdSetPending{}; // mouse-stepped (0) set voltage, (1) set current
    std::array<bool, 2> SetPending{};    // typed (0) set voltage, (1) set current
    bool OutputTogglePending = false;

    bool ExtProgramRunning = false;
    bool IntProgramRunning = false;
    bool Connected = false;
    QString SupplyDescription; // roster Description, empty when missing or Null
    QString SupplyLocation;    // roster Location, empty when missing or Null
    float MaxC = 0;            // rated current, A; 0 with no supply
    float MaxV = 0;            // rated voltage, V; 0 with no supply (no supply identified)
    DataLog LiveLog;
    std::int32_t SamplingInterval = 0; // s, 1 to 60
    DataLog LoadedLog;
    std::int32_t LoadedLogInterval = 0; // s
    QString LoadedLogName;
    QDateTime LoadedLogDate;
    QDateTime LoadedLogTime;
    QString LoadedLogDescription;
    float Uvl = 0;    // voltage upper limit, V; 0 with no supply
    QString SetVText; // set voltage on the PC front panel, form "0.0"
    QString SetCText; // set current on the PC front panel, form "0.00"

    // External Timed Program stepping.
    std::int32_t ExtCyclesDone = 0;
    std::int32_t ExtStep = 0; // row of FGridE sent next (1 to 20)
    std::int32_t ExtLastStep = 0;
    bool ExtStepDue = false;
    std::int32_t ExtStepMs = 0; // ms
    // The variables above as the stepper and the poll cycle share them.
    program_tables::ExternalRunFields externalRunFields() {
        return {ExtProgramRunning, ExtStep,    ExtLastStep,        ExtCyclesDone,
                ExtStepMs,         ExtStepDue, OutputTogglePending};
    }

    // Poll cycle state kept from one cycle to the next.
    struct {
        std::int16_t counter = 0; // GPAL due on multiples of 4; mouse steps go out at 3
        bool accepted = false;    // the last reading cycle was accepted (failure grace)
    } PollPhase;

    // Pictures of the output switch and the lock, read as state by the poll cycle and the
    // connection. They belong to the controls of one opening: the set-up resets them.
    PictureItem ImageOnOff = PictureItem::kNone;
    PictureItem ImageLock = PictureItem::kNone;

    // Clears every action that waits for the poll cycle, so that a request made for one supply
    // never reaches the next one.
    void clearPendingActions() {
        SetPending = {};
        LcdSetPending = {};
        OutputTogglePending = false;
        ExtStepDue = false;
    }
};
