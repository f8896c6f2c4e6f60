/*
 * Runs the emulated supply line and turns its traffic log into things a test can check: texts by
 * direction, waits on a condition, and the order of a reply and the frame after it. The waits and
 * the text lists read the same log, so clearing it resets them together. Environment variables
 * changed for the port are saved in a list that the destructor plays back.
 */
#include "tests/support/emulated_bus.h"

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace test_support {

namespace {

std::vector<emulators::SupplyConfig> parsed(const std::vector<std::string>& supplies) {
    std::vector<emulators::SupplyConfig> configs;
    for (const std::string& notation : supplies)
        configs.push_back(emulators::parseSupplyConfig(notation));
    return configs;
}

} // namespace

::testing::AssertionResult takenAfterTheReply(const EmulatedBus::Entries& entries,
                                              const std::string& request,
                                              const std::string& frame) {
    using Direction = emulators::TrafficEntry::Direction;
    const auto asked = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
        return e.direction == Direction::Received && e.text == request;
    });
    if (asked == entries.end())
        return ::testing::AssertionFailure() << "no such request";
    const auto reply = std::find_if(asked, entries.end(),
                                    [](const auto& e) { return e.direction == Direction::Sent; });
    // The search starts one past the request, so a frame with the same text as the request is not
    // matched by the request itself.
    const auto taken = std::find_if(std::next(asked), entries.end(), [&](const auto& e) {
        return e.direction == Direction::Received && e.text == frame;
    });
    if (reply == entries.end() || taken == entries.end())
        return ::testing::AssertionFailure() << "no reply to the request, or no frame after it";
    // Both the log order and the timestamps must agree. With a reply ending at 40 ms, a frame
    // taken at 35 ms fails and one taken at 40 ms passes.
    if (taken < reply || taken->at < reply->end)
        return ::testing::AssertionFailure() << "the frame was taken while the reply still came";
    return ::testing::AssertionSuccess();
}

std::vector<std::string> trafficTexts(const EmulatedBus::Entries& entries,
                                      emulators::TrafficEntry::Direction direction) {
    std::vector<std::string> list;
    for (const auto& e : entries)
        if (e.direction == direction)
            list.push_back(e.text);
    return list;
}

EmulatedBus::EmulatedBus(const std::vector<std::string>& supplies, emulators::BusOptions options)
    : bus_(std::make_unique<emulators::SupplyBus>(parsed(supplies), std::move(options))) {}

EmulatedBus::~EmulatedBus() {
    bus_->stop();
    // Newest first, so a variable set twice ends with its oldest value: after two calls of
    // pointComPort(1) the second entry restores the port path and the first then restores what
    // COM1 held before the fixture.
    for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

void EmulatedBus::pointComPort(int n) {
    const std::string name = "COM" + std::to_string(n);
    const char* old = std::getenv(name.c_str());
    // The old value is copied into a string before setenv, which may invalidate the pointer from
    // getenv.
    savedEnvironment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), portPath().c_str(), 1);
}

namespace {

// Addressed to no supply (":?" is address 0xAF), so the bus logs it and stays silent.
constexpr const char* kMarkerWord = "MARK";

bool isMarker(const std::string& frame) {
    return frame.rfind(kMarkerWord, 0) == 0;
}

} // namespace

std::vector<std::string> EmulatedBus::receivedFrames() const {
    std::vector<std::string> frames =
        trafficTexts(traffic(), emulators::TrafficEntry::Direction::Received);
    std::erase_if(frames, isMarker);
    return frames;
}

bool EmulatedBus::receiveEverythingWritten(std::chrono::milliseconds timeout) {
    // The running number makes each marker unique, so one left in the log by an earlier call
    // cannot end this wait. The third call sends "MARK:?3" and a CR.
    const std::string marker = std::string(kMarkerWord) + ":?" + std::to_string(++markers_) + "\r";
    const int fd = ::open(portPath().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A partial write counts as failure, because the wait compares the whole marker text and would
    // only run into its time-out.
    const bool written = ::write(fd, marker.data(), marker.size()) == ssize_t(marker.size());
    ::close(fd);
    return written && waitForTraffic(
                          [&](const Entries& entries) {
                              return std::any_of(entries.begin(), entries.end(),
                                                 [&](const auto& e) { return e.text == marker; });
                          },
                          timeout);
}

std::vector<std::string> EmulatedBus::sentReplies() const {
    return trafficTexts(traffic(), emulators::TrafficEntry::Direction::Sent);
}

bool EmulatedBus::waitForTraffic(const std::function<bool(const Entries&)>& condition,
                                 std::chrono::milliseconds timeout) const {
    return bus_->log().waitFor(condition, timeout);
}

bool EmulatedBus::waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    // The count is a total over the log, not a number of new frames: with two already logged, a
    // count of 3 needs just one more.
    return waitForTraffic(
        [count](const Entries& entries) {
            return trafficTexts(entries, emulators::TrafficEntry::Direction::Received).size() >=
                   count;
        },
        timeout);
}

} // namespace test_support
