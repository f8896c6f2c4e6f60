#pragma once

#include "emulators/meter_faults.h"
#include "emulators/paced_line.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace emulators {

struct MeterOptions {
    // Answers go out one character per character time: 11 bits at 9600 baud (8N2).
    bool pacing = true;
    std::chrono::nanoseconds characterTime{1'145'833};
    // Time from the line end of ":READ?" to the first character of the answer.
    std::chrono::microseconds answerDelay{2000};
    // JSON-lines traffic log; empty: in memory only.
    std::string logPath;
};

// The bench's DC voltmeter on its own pseudo-terminal. It takes SCPI lines ended by LF and
// answers only ":READ?" (also "READ?", any case), with the voltage across its input at the
// moment the line arrived: sign, digit, ".", eight digits, "E", sign, two digits, CR, LF
// ("+1.23000000E+01" CR LF, 17 characters). Every other line (":SYST:REM",
// ":CONF:VOLT:DC 20,0.01", ":SYST:LOCal", ...) gets no answer. Every public member is safe
// to call from any thread.
class Multimeter {
public:
    // The volts across the meter's input; called on the serving thread.
    using Probe = std::function<double()>;

    explicit Multimeter(Probe probe, MeterOptions options = {}, MeterFaults faults = {});
    ~Multimeter();
    Multimeter(const Multimeter&) = delete;
    Multimeter& operator=(const Multimeter&) = delete;

    const std::string& portPath() const { return line_.portPath(); }
    TrafficLog& log() { return line_.log(); }
    const TrafficLog& log() const { return line_.log(); }

    // What ":READ?" would answer now without faults, in volts.
    double reading() const { return probe_(); }
    // The answer for a reading, CR LF included.
    static std::string answerText(double volts);

    MeterFaults faults() const;
    void setFaults(MeterFaults faults);
    void clearFaults() { setFaults({}); }

    void setPacing(bool on) { line_.setPacing(on); }
    void setAnswerDelay(std::chrono::microseconds delay) { answerDelay_ = delay.count(); }

    // Stops serving (the destructor does it too); idempotent.
    void stop() { line_.stop(); }

private:
    void handleLine(const std::string& line, Clock::time_point at);

    const Probe probe_;
    std::atomic<std::chrono::microseconds::rep> answerDelay_;
    mutable std::mutex mutex_;
    MeterFaults faults_;
    PacedLine line_; // last, so that it stops before the rest goes
};

} // namespace emulators
