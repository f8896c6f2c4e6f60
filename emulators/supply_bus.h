#pragma once

#include "emulators/pseudo_terminal.h"
#include "emulators/supply_model.h"
#include "emulators/traffic_log.h"

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace emulators {

struct BusOptions {
    // Replies go out one character per character time, as on a 9600-baud line (10 bits per
    // character), instead of all at once.
    bool pacing = true;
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
    const std::string& portPath() const { return pty_.slavePath(); }

    bool hasSupply(int address) const;
    SupplyModel& supply(int address); // throws std::out_of_range
    std::vector<int> addresses() const;

    TrafficLog& log() { return log_; }
    const TrafficLog& log() const { return log_; }

    void setPacing(bool on);
    void setAnswerDelay(std::chrono::microseconds delay);

    // Stops serving (the destructor does it too); idempotent.
    void stop();

private:
    struct Transmission {
        Clock::time_point start; // when the first character may go out
        std::string text;
        std::size_t sent = 0;
        Clock::time_point firstOut;
        int address = -1;
        std::string note;
    };

    void serve();
    void receive(Clock::time_point now);
    void handleFrame(const std::string& frame, Clock::time_point now);
    // Writes what is due; returns when the next character is due (max() when idle).
    Clock::time_point transmit(Clock::time_point now);
    void wake();

    std::array<std::unique_ptr<SupplyModel>, 32> supplies_;
    PseudoTerminal pty_;
    TrafficLog log_;
    std::atomic<bool> pacing_;
    std::atomic<std::chrono::nanoseconds::rep> characterTime_;
    std::atomic<std::chrono::microseconds::rep> answerDelay_;
    std::atomic<bool> stopping_{false};
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    // Owned by the serving thread.
    std::string inbox_;
    std::deque<Transmission> outbox_;
    Clock::time_point lineFreeAt_{};
    std::thread thread_;
};

} // namespace emulators
