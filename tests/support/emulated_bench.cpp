/*
 * Adds a multimeter to the emulated supply line and wires the two together through a callback that
 * gives the meter the true output voltage of supply 0. Tests change that supply's load to alter
 * the reading, then look at the meter's own traffic log, which is separate from the bus's.
 */
#include "tests/support/emulated_bench.h"

#include <cstdlib>

namespace test_support {

EmulatedBench::EmulatedBench(const std::vector<std::string>& supplies,
                             emulators::BusOptions busOptions, emulators::MeterOptions meterOptions)
    : EmulatedBus(supplies, std::move(busOptions)) {
    emulators::SupplyBus* line = &bus();
    // Without a supply at address 0 the meter reads 0.0 V, since hasSupply is asked before
    // supply(0) is used.
    meter_ = std::make_unique<emulators::Multimeter>(
        [line] { return line->hasSupply(0) ? line->supply(0).trueOutput().volts : 0.0; },
        std::move(meterOptions));
}

EmulatedBench::~EmulatedBench() {
    // The meter's callback points into the bus, which the base class destroys after this body, so
    // the meter stops first.
    meter_->stop();
    for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

void EmulatedBench::pointMeterPort(int n) {
    const std::string name = "COM" + std::to_string(n);
    const char* old = std::getenv(name.c_str());
    // An empty optional records that the variable was unset, which the destructor tells apart from
    // one set to an empty string.
    savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), meterPortPath().c_str(), 1);
}

void EmulatedBench::shortTerminals() {
    supply(0).setLoad(emulators::kShuntOhms);
}

void EmulatedBench::openTerminals() {
    supply(0).setLoad(emulators::kOpenCircuit);
}

std::vector<std::string> EmulatedBench::meterLines() const {
    return trafficTexts(meterTraffic(), emulators::TrafficEntry::Direction::Received);
}

std::vector<std::string> EmulatedBench::meterAnswers() const {
    return trafficTexts(meterTraffic(), emulators::TrafficEntry::Direction::Sent);
}

bool EmulatedBench::waitForMeterTraffic(const std::function<bool(const Entries&)>& condition,
                                        std::chrono::milliseconds timeout) const {
    return meter_->log().waitFor(condition, timeout);
}

bool EmulatedBench::waitForMeterLines(std::size_t count, std::chrono::milliseconds timeout) const {
    return waitForMeterTraffic(
        [count](const Entries& entries) {
            return trafficTexts(entries, emulators::TrafficEntry::Direction::Received).size() >=
                   count;
        },
        timeout);
}

} // namespace test_support
