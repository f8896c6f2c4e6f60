#pragma once

#include "emulators/supply_bus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// An emulated supply line for device tests: starts an in-process bus with the given supplies
// on a pseudo-terminal, exposes its device path, its traffic and its supplies (to read or
// change their state and inject faults), and stops it in the destructor.
//
//   EmulatedBus line({"00:20V/10A,v=12.3,i=1.5", "05:60V/3.3A"});
//   line.pointComPort(1);                      // COM1 now names line.portPath()
//   line.supply(5).setFaults(emulators::parseFaultPlan("silence,only=GETP"));
//   ASSERT_TRUE(line.waitForFrames(3));
class EmulatedBus {
public:
    using Entries = emulators::TrafficLog::Entries;

    // Supplies in the tool's notation: "AA:RATING[,key=value...]"; faults can be set on the
    // supplies once the bus runs.
    explicit EmulatedBus(const std::vector<std::string>& supplies,
                         emulators::BusOptions options = {});
    ~EmulatedBus();
    EmulatedBus(const EmulatedBus&) = delete;
    EmulatedBus& operator=(const EmulatedBus&) = delete;

    const std::string& portPath() const { return bus_->portPath(); }
    // Reply characters that have reached the program's port and wait there unread: a positive
    // sign that part of a reply is at the program (a port that awaits more characters leaves
    // them there), where waiting some milliseconds would only guess.
    int waitingAtPort() const { return bus_->waitingAtPort(); }
    emulators::SupplyBus& bus() { return *bus_; }
    emulators::SupplyModel& supply(int address) { return bus_->supply(address); }

    // Sets the environment variable COM<n> to the device path until the fixture ends, so the
    // programs' port rule finds this line; the old value comes back afterwards.
    void pointComPort(int n);

    // A reply is logged as soon as its last character has been written, so a client can hold
    // the reply a moment before the log does: wait for the entry rather than read at once.
    Entries traffic() const { return bus_->log().entries(); }
    // The texts of the received frames (CR included), oldest first.
    std::vector<std::string> receivedFrames() const;
    // The texts of the replies sent, oldest first.
    std::vector<std::string> sentReplies() const;
    void clearTraffic() { bus_->log().clear(); }

    bool waitForTraffic(const std::function<bool(const Entries&)>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    // Waits until at least `count` frames have been received.
    bool waitForFrames(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    // Waits until every frame written to the line so far has been received: writes a marker
    // frame through a port of its own and waits for it, which the terminal delivers after them.
    // A positive end for "nothing more was sent". The marker is no frame of receivedFrames().
    bool receiveEverythingWritten(std::chrono::milliseconds timeout = std::chrono::seconds(3));

private:
    std::unique_ptr<emulators::SupplyBus> bus_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
    int markers_ = 0;
};

// The texts of the entries that went in one direction, oldest first.
std::vector<std::string> trafficTexts(const EmulatedBus::Entries& entries,
                                      emulators::TrafficEntry::Direction direction);

// Success when the line took `frame` (CR included), the first one after the first `request`,
// only after it had sent the whole reply to that request (the first reply sent after it): a
// frame written while the reply still came was taken before the reply's end (the emulator's own
// timestamps, no wall-clock bound).
::testing::AssertionResult takenAfterTheReply(const EmulatedBus::Entries& entries,
                                              const std::string& request, const std::string& frame);

} // namespace test_support
