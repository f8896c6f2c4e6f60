/*
 * Answers READ? lines with a probed voltage, after bending it by the fault plan whose turn it is.
 * The PacedLine calls handleLine() on its thread with each line and its arrival time; the answer
 * goes back through send(), which sees to the timing. The fault list is shared with callers on
 * other threads and is touched only under the mutex.
 */
#include "emulators/multimeter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace emulators {

namespace {

LineOptions lineOptions(const MeterOptions& options) {
    LineOptions line;
    line.pacing = options.pacing;
    line.requestPacing = options.requestPacing;
    line.characterTime = options.characterTime;
    line.terminator = '\n';
    line.logPath = options.logPath;
    return line;
}

// The line as a command: without its line end and surrounding blanks, in capitals.
std::string command(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = line.find_last_not_of(" \t\r\n");
    std::string text = line.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

Multimeter::Multimeter(Probe probe, MeterOptions options, MeterFaults faults)
    : probe_(std::move(probe)), answerDelay_(options.answerDelay.count()),
      faults_(std::move(faults)), line_(lineOptions(options)) {
    // Started last, because the handler can run at once and uses the other members.
    line_.start([this](const std::string& line, Clock::time_point at) { handleLine(line, at); });
}

Multimeter::~Multimeter() {
    stop();
}

std::string Multimeter::answerText(double volts) {
    // Beyond its ranges the meter shows its overload value.
    if (!std::isfinite(volts) || std::abs(volts) >= 1e99)
        volts = std::signbit(volts) ? -9.9e37 : 9.9e37;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%+.8E\r\n", volts);
    return buf;
}

MeterFaults Multimeter::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void Multimeter::setFaults(MeterFaults faults) {
    std::lock_guard lock(mutex_);
    faults_ = std::move(faults);
}

void Multimeter::handleLine(const std::string& line, Clock::time_point at) {
    TrafficEntry received{TrafficEntry::Direction::Received, at, at, -1, line, {}};
    const std::string cmd = command(line);
    if (cmd != ":READ?" && cmd != "READ?") {
        line_.log().add(std::move(received));
        return;
    }
    // Probed before the lock is taken, so the caller's function never runs under the mutex. A
    // silenced request probes too.
    const double volts = probe_();
    MeterFault fault;
    {
        std::lock_guard lock(mutex_);
        if (!faults_.empty()) {
            // The plan is copied before its count goes down, so the last answer of a plan is still
            // disturbed. A plan with times 0 is never removed.
            fault = faults_.front();
            if (fault.times > 0 && --faults_.front().times == 0)
                faults_.erase(faults_.begin());
        }
    }
    const bool disturbed = fault != MeterFault{};
    if (disturbed)
        received.note = "fault: " + describe(MeterFaults{fault});
    const std::string note = received.note;
    line_.log().add(std::move(received));
    if (fault.silence)
        return;

    // 10 V with gain 0.01 and offset 0.5 gives 10.6 V. The zero and negative modes then act on
    // this result; both together give "-0.00000000E+00".
    double value = volts * (1.0 + fault.gain) + fault.offset;
    if (fault.zero)
        value = 0.0;
    if (fault.negative)
        value = -std::abs(value);
    Outgoing answer;
    // Counted from the line's arrival, not from now, so time spent in this handler does not add to
    // the delay.
    answer.earliest = at + std::chrono::microseconds(answerDelay_.load()) + fault.lateBy;
    // A replacement text takes precedence over the computed value but gets the same line end.
    answer.text = fault.text ? *fault.text + "\r\n" : answerText(value);
    answer.note = note;
    answer.stalls = fault.stalls;
    line_.send(std::move(answer));
}

} // namespace emulators
