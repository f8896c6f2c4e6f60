#pragma once

#include "emulators/paced_line.h"
#include "emulators/supply_model.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace emulators {

struct BusOptions {
    // Replies go out one character per character time, as on a 9600-baud line (10 bits per
    // character), instead of all at once.
    bool pacing = true;
    // Requests cost their wire time too, as a PC's frames do on a real line (see LineOptions).
    bool requestPacing = false;
    std::chrono::nanoseconds characterTime{1'041'667};
    // Time from a request's CR to the start of its reply.
    std::chrono::microseconds answerDelay{2000};
    // JSON-lines traffic log; empty: in memory only.
    std::string logPath;
};

// A line with 1 to 32 emulated supplies, served on a pseudo-terminal by one thread. Each
// request is answered by the supply at its address; frames for other addresses, unknown
// words and malformed frames get silence and a note in the traffic log.
class SupplyBus {
public:
    // Opens the pseudo-terminal and starts serving. Throws std::invalid_argument for a bad
    // set of supplies and std::system_error when the terminal cannot be opened.
    explicit SupplyBus(const std::vector<SupplyConfig>& supplies, BusOptions options = {});
    ~SupplyBus();
    SupplyBus(const SupplyBus&) = delete;
    SupplyBus& operator=(const SupplyBus&) = delete;

    // The device path that programs open.
    const std::string& portPath() const { return line_.portPath(); }
    // Reply characters that wait unread at the program's port (see PacedLine).
    int waitingAtPort() const { return line_.waitingAtPort(); }

    bool hasSupply(int address) const;
    SupplyModel& supply(int address); // throws std::out_of_range
    std::vector<int> addresses() const;

    TrafficLog& log() { return line_.log(); }
    const TrafficLog& log() const { return line_.log(); }

    void setPacing(bool on);
    void setRequestPacing(bool on) { line_.setRequestPacing(on); }
    void setAnswerDelay(std::chrono::microseconds delay);
    // Lets the oldest reply held by a `hold` fault go (see PacedLine::releaseHeldReply).
    void releaseHeldReply() { line_.releaseHeldReply(); }

    // Stops serving (the destructor does it too); idempotent.
    void stop();

private:
    void handleFrame(const std::string& frame, Clock::time_point now);

    std::array<std::unique_ptr<SupplyModel>, 32> supplies_;
    PacedLine line_;
    std::atomic<std::chrono::microseconds::rep> answerDelay_;
};

} // namespace emulators
