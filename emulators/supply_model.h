#pragma once

#include "emulators/calibration_table.h"
#include "emulators/eeprom_image.h"
#include "emulators/fault_plan.h"
#include "emulators/supply_config.h"

#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace emulators {

using Clock = std::chrono::steady_clock;

// What the supply does with one request addressed to it.
struct Response {
    bool answered = false;                   // false: it stays silent
    std::string text;                        // the reply as it goes on the wire
    std::chrono::milliseconds extraDelay{0}; // on top of the bus's answer delay
    bool held = false;                       // goes out only once the bus lets held replies go
    Stalls stalls;                           // pauses inside the reply as it goes out
    std::string note; // why it is silent or disturbed ("unknown command", "fault: dup")
};

// Output voltage and current with the regulation mode.
struct Measurement {
    double volts = 0.0;
    double amps = 0.0;
    bool constantCurrent = false;
};

// One step of the Internal Timed Program as stored: volts x 10, amperes x 100, duration.
struct ProgramStep {
    int deciVolts = 0;
    int centiAmps = 0;
    int minutes = 0;
    int seconds = 0;
    int durationSeconds() const { return minutes * 60 + seconds; }
    bool operator==(const ProgramStep&) const = default;
};

// One preset memory: volts x 10, amperes x 100.
struct Preset {
    int deciVolts = 0;
    int centiAmps = 0;
    bool operator==(const Preset&) const = default;
};

// A snapshot of the supply's state.
struct SupplyState {
    double setVolts = 0.0; // V
    double setAmps = 0.0;  // A
    double uvl = 0.0;      // V
    bool outputOn = false;
    bool locked = false;
    double loadOhms = kOpenCircuit;
    bool programRunning = false;
    int programStep = 0;   // 1-20 while running
    long programCycle = 0; // 1.. while running
    int stepSecondsLeft = 0;
};

// One emulated supply: its settings, its regulation into a resistive load, its programs and
// presets, its EEPROM with calibration cells, its front panel and its answers to requests.
// Every public member is safe to call from any thread.
class SupplyModel {
public:
    static constexpr int kProgramSteps = 20;
    static constexpr int kPresets = 9;

    explicit SupplyModel(const SupplyConfig& config);

    int address() const { return address_; }
    double ratedVolts() const { return ratedVolts_; }
    double ratedAmps() const { return ratedAmps_; }
    SupplyKind kind() const { return kind_; }

    // Answers one request addressed to this supply (faults applied).
    Response respond(std::string_view word, std::string_view parameter,
                     Clock::time_point now = Clock::now());

    SupplyState state() const;
    // What is really on the terminals (what a meter would read).
    Measurement trueOutput() const;
    // What the supply reports of it in GETD and on its front panel, before rounding.
    Measurement reported() const;
    // The GPAL reply as the front panel stands now, without faults.
    std::string frontPanelReply() const;

    void apply(const SupplySettings& settings);
    void setLoad(double ohms);

    EepromImage eeprom() const;
    EepromImage::Row eepromRow(int row) const;
    void setEepromRow(int row, const EepromImage::Row& bytes);

    std::array<ProgramStep, kProgramSteps> program() const;
    std::array<Preset, kPresets> presets() const;

    FaultPlan faults() const;
    void setFaults(const FaultPlan& plan);
    void clearFaults() { setFaults({}); }

    // Front-panel states a test may want to show: a text on the voltage display in place of
    // the reading (digits, blanks, "." and a few letters), and the "Sh:ft" indication that the
    // program-timer field shows while the shift key is held.
    void setVoltageDisplayText(std::optional<std::string> text);
    void setShiftShown(bool shown);

private:
    struct ReplyStyle {
        char separator = ',';
        char unused = '1';
        std::optional<char> flag;
    };
    struct Run {
        bool running = false;
        int step = 0;   // 0-based
        long cycle = 1; // 1-based
        int cycles = 0; // 0: until stopped
        Clock::time_point stepStart;
    };

    std::optional<std::string> answer(std::string_view word, std::string_view parameter,
                                      Clock::time_point now, const ReplyStyle& style);
    std::string gpal(Clock::time_point now, const ReplyStyle& style) const;
    std::string gmax(const ReplyStyle& style) const;
    std::string setValueFields(const ReplyStyle& style) const;

    void setVoltage(int deciVolts) const;
    void setCurrent(int centiAmps) const;
    void startProgram(int cycles, Clock::time_point now);
    void applyStep(int step) const;
    void advance(Clock::time_point now) const;
    Measurement trueOutputLocked() const;
    Measurement reportedLocked() const;
    void applyLocked(const SupplySettings& settings);
    void setTableCells(CalTable table, int counts);

    const int address_;
    const double ratedVolts_;
    const double ratedAmps_;
    const SupplyKind kind_;

    mutable std::mutex mutex_;
    // The program runs in real time and is brought up to date whenever the supply is looked
    // at, so it needs no thread of its own; what it drives (the set values and the cells
    // latched with them) is therefore updated from const members too.
    struct Setting {
        int deciVolts = 0;           // set voltage, V x 10
        int centiAmps = 0;           // set current, A x 100
        double voltCorrection = 0.0; // V, from the voltage cell at the last set voltage
        double ampCorrection = 0.0;  // A, from the current cell at the last set current
    };
    mutable Setting set_;
    mutable Run run_;
    int uvlDeciVolts_ = 0; // voltage upper limit, V x 10
    bool outputOn_ = false;
    bool locked_ = false;
    double loadOhms_ = kOpenCircuit;
    LinearError voltOutputError_, ampOutputError_, voltReadError_, ampReadError_;
    double voltsPerCount_ = 0.0;
    double ampsPerCount_ = 0.0;
    TenAmpRating tenAmpRating_ = TenAmpRating::FourDigits;
    EepromImage eeprom_;
    std::array<ProgramStep, kProgramSteps> program_{};
    std::array<Preset, kPresets> presets_{};
    FaultPlan faults_;
    std::optional<std::string> voltageDisplayText_;
    bool shiftShown_ = false;
};

} // namespace emulators
