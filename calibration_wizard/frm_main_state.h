#pragma once

#include "calibration_wizard/calibration_ini.h"
#include "calibration_wizard/station_mode.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>

namespace calibration_wizard {

// Wakes the waits of the window (FrmMain::Delay) when a flag they watch is set.
class WaitWaker : public QObject {
    Q_OBJECT
public:
    void wake() { emit woken(); }
    // Ends at the next wake() or when `timeout` has passed, whichever comes first. A wake and
    // the time-out that arrive in the same pass of events end it once: the second finds the
    // wait over (a queued wake delivered after its wait had ended would resume a coroutine that
    // has moved on).
    QCoro::Task<> next(std::chrono::nanoseconds timeout);
signals:
    void woken();
};

// FrmMain.RunFailed: the current step failed or was stopped. Setting it ends every running
// Delay within one pass of events, wherever it is set from.
class RunFailedFlag {
public:
    explicit RunFailedFlag(WaitWaker& waker) : waker_(waker) {}
    RunFailedFlag(const RunFailedFlag&) = delete;
    RunFailedFlag& operator=(const RunFailedFlag&) = delete;

    RunFailedFlag& operator=(bool value) {
        value_ = value;
        if (value)
            waker_.wake();
        return *this;
    }
    operator bool() const { return value_; }

private:
    WaitWaker& waker_;
    bool value_ = false;
};

// The form-level variables of the recalibration window, shared by every procedure of
// subsystems 6 and 7. Widget-free: it outlives the window's controls, and a procedure that waits
// finds it whether or not the controls still exist. The acceptance limits come first (the
// defaults, then "Calibration.ini").
struct FrmMainState : AcceptanceLimits {
    explicit FrmMainState(StationMode mode) : Mode(mode) {}
    FrmMainState(const FrmMainState&) = delete;
    FrmMainState& operator=(const FrmMainState&) = delete;

    const StationMode Mode; // set by the first statement of start-up, never changed

    WaitWaker waker;
    RunFailedFlag RunFailed{waker}; // True after start-up; each step clears it when it starts
    QString FailureMessage;         // "Define failed !", "Cal.V failed !", "Cal.C failed !"
    bool QuitRequested = false;     // the window is closing: waits end, nothing more is sent

    std::int16_t ChartView = 0; // 2 both charts normal, 0 voltage enlarged, 1 current enlarged
    bool ResultsShown = false;  // result grids and charts are on screen
    bool SerialChanged = false; // the EEPROM image of the editor is stale

    // Identification.
    bool SupplyConnected = false; // the supply answered GMAX with "OK"
    float RatedVolt = 0;          // V
    float RatedCurr = 0;          // A
    QString RatingText;           // "20V/10A"
    // CmbModel's selection, kept here as it is set: 0 = 20 V / 10 A, 1 = 40 V / 5 A,
    // 2 = 60 V / 3.3 A, -1 = none. It selects the calibration tables and correction factors.
    int ModelIndex = -1;
    float VoltSpotStep = 0; // V, modes 0-2
    float CurrSpotStep = 0; // A, modes 0-2

    // Serial number and the test header.
    QString SerialNumber;                           // as read from SerialRows
    QString TypedSerial;                            // TxtH(4)
    QString EquipmentText, AmbientText, TesterText; // TxtH(1), TxtH(2) (whole degrees), TxtH(3)
    QString ClientModel;                            // "0000" after start-up

    // Verdicts.
    bool Passed = false;
    bool VoltPassed = false;
    bool CurrPassed = false;
    bool ReportPassed = false;  // Module1.ReportPassed: the verdict the PASS/FAIL dialog shows
    bool RecordPending = false; // a walk ran and its record is still to be saved

    // EEPROM rows: (0) the row worked on 0-159, (1) its cell 1-4.
    std::array<std::int16_t, 2> EepromRow{};
    // Elements 1-4: the byte texts (two DeviceHex characters) of the row last read, and the
    // copy that the engine corrects and writes back; element 0 is not used.
    std::array<QString, 5> RowBytes;
    std::array<QString, 5> RowBytesCopy;
    std::array<float, 1> CurrClamp{}; // A, largest coarse current correction
    // The points of the last walk still outside the band after its last pass ("V9.6").
    QStringList UnsettledPoints;
    // The last walk stopped on the mode-3 warning of wrong output terminals.
    bool TerminalWarning = false;
    // Module1.ReportChoice, the PASS/FAIL dialog's choice: 0 none, 1 Print, 2 Restart.
    int ReportChoice = 0;

    std::array<QString, 6> StepTexts; // status-bar texts of the steps
};

} // namespace calibration_wizard
