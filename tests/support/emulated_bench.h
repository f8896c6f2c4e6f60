#pragma once

#include "emulators/multimeter.h"
#include "tests/support/emulated_bus.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// A whole test bench for the recalibration program: the emulated supply line of EmulatedBus
// and the multimeter on a pseudo-terminal of its own, its leads on the terminals of the
// supply at address 00 (the meter reads that supply's true output voltage; with the
// terminals on the shunt that is 1 mV per ampere). Everything of EmulatedBus applies to the
// supply line; both stop in the destructor.
//
//   EmulatedBench bench({"00:20V/10A,cells=-30/20"});
//   bench.pointComPort(1);                     // COM1: the supply line
//   bench.pointMeterPort(2);                   // COM2: the meter
//   bench.shortTerminals();                    // on the shunt, for the current step
//   bench.meter().setFaults(emulators::parseMeterFaults("silence,times=1"));
//   ASSERT_TRUE(bench.waitForMeterLines(4));
class EmulatedBench : public EmulatedBus {
public:
    explicit EmulatedBench(const std::vector<std::string>& supplies = {"00:20V/10A"},
                           emulators::BusOptions busOptions = {},
                           emulators::MeterOptions meterOptions = {});
    ~EmulatedBench();

    emulators::Multimeter& meter() { return *meter_; }
    const std::string& meterPortPath() const { return meter_->portPath(); }

    // Sets the environment variable COM<n> to the meter's device path until the fixture ends.
    void pointMeterPort(int n);

    // The terminals of the supply at 00: on the current shunt, or open.
    void shortTerminals();
    void openTerminals();

    Entries meterTraffic() const { return meter_->log().entries(); }
    // The lines the meter received (LF included) and its answers (CR LF included), oldest first.
    std::vector<std::string> meterLines() const;
    std::vector<std::string> meterAnswers() const;
    void clearMeterTraffic() { meter_->log().clear(); }

    bool waitForMeterTraffic(const std::function<bool(const Entries&)>& condition,
                             std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    // Waits until at least `count` lines have been received.
    bool waitForMeterLines(std::size_t count,
                           std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;

private:
    std::unique_ptr<emulators::Multimeter> meter_;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};

} // namespace test_support
