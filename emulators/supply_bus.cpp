#include "emulators/supply_bus.h"

#include "emulators/device_hex.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace emulators {

namespace {

constexpr std::size_t kLongestFrame = 256; // a frame without CR beyond this is dropped
constexpr auto kIdle = Clock::time_point::max();

} // namespace

SupplyBus::SupplyBus(const std::vector<SupplyConfig>& supplies, BusOptions options)
    : log_(options.logPath), pacing_(options.pacing), characterTime_(options.characterTime.count()),
      answerDelay_(options.answerDelay.count()) {
    if (supplies.empty() || supplies.size() > supplies_.size())
        throw std::invalid_argument("a bus serves 1 to 32 supplies");
    for (const SupplyConfig& config : supplies) {
        if (config.address < 0 || config.address > 31)
            throw std::invalid_argument("bus address out of range 0-31");
        auto& slot = supplies_[static_cast<std::size_t>(config.address)];
        if (slot)
            throw std::invalid_argument("two supplies at address " + zeroPadded(config.address, 2));
        slot = std::make_unique<SupplyModel>(config);
    }
    int fds[2];
    if (pipe(fds) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    thread_ = std::thread([this] { serve(); });
}

SupplyBus::~SupplyBus() {
    stop();
    close(wakeRead_);
    close(wakeWrite_);
}

void SupplyBus::stop() {
    if (!thread_.joinable())
        return;
    stopping_ = true;
    wake();
    thread_.join();
}

bool SupplyBus::hasSupply(int address) const {
    return address >= 0 && address < 32 && supplies_[static_cast<std::size_t>(address)];
}

SupplyModel& SupplyBus::supply(int address) {
    if (!hasSupply(address))
        throw std::out_of_range("no supply at address " + std::to_string(address));
    return *supplies_[static_cast<std::size_t>(address)];
}

std::vector<int> SupplyBus::addresses() const {
    std::vector<int> list;
    for (int a = 0; a < 32; ++a)
        if (hasSupply(a))
            list.push_back(a);
    return list;
}

void SupplyBus::setPacing(bool on) {
    pacing_ = on;
    wake();
}

void SupplyBus::setAnswerDelay(std::chrono::microseconds delay) {
    answerDelay_ = delay.count();
}

void SupplyBus::wake() {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(wakeWrite_, &byte, 1);
}

void SupplyBus::serve() {
    while (!stopping_) {
        const Clock::time_point next = transmit(Clock::now());
        pollfd fds[2] = {{pty_.masterFd(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        timespec timeout{};
        timespec* wait = nullptr;
        if (next != kIdle) {
            const auto left = std::max(Clock::duration::zero(), next - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            wait = &timeout;
        }
        if (ppoll(fds, 2, wait, nullptr) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN)
            receive(Clock::now());
    }
}

void SupplyBus::receive(Clock::time_point now) {
    char buffer[1024];
    for (;;) {
        const ssize_t n = read(pty_.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        inbox_.append(buffer, static_cast<std::size_t>(n));
    }
    for (auto cr = inbox_.find('\r'); cr != std::string::npos; cr = inbox_.find('\r')) {
        const std::string frame = inbox_.substr(0, cr + 1);
        inbox_.erase(0, cr + 1);
        handleFrame(frame, now);
    }
    if (inbox_.size() > kLongestFrame) {
        log_.add({TrafficEntry::Direction::Received, now, now, -1, inbox_,
                  "overlong frame without CR discarded"});
        inbox_.clear();
    }
}

void SupplyBus::handleFrame(const std::string& frame, Clock::time_point now) {
    TrafficEntry received{TrafficEntry::Direction::Received, now, now, -1, frame, {}};
    // word (4) + address (2) + parameter (0-11) + CR
    const auto address =
        frame.size() >= 7 ? fromDeviceHex(std::string_view(frame).substr(4, 2)) : std::nullopt;
    if (!address) {
        received.note = "malformed frame";
        log_.add(std::move(received));
        return;
    }
    received.address = *address;
    if (!hasSupply(*address)) {
        received.note = "no supply at this address";
        log_.add(std::move(received));
        return;
    }
    const std::string_view view(frame);
    Response response =
        supply(*address).respond(view.substr(0, 4), view.substr(6, frame.size() - 7), now);
    received.note = response.note;
    log_.add(std::move(received));
    if (!response.answered)
        return;

    const std::chrono::nanoseconds characterTime(characterTime_.load());
    Transmission t;
    t.start = std::max(now + std::chrono::microseconds(answerDelay_.load()) + response.extraDelay,
                       lineFreeAt_);
    t.text = std::move(response.text);
    t.address = *address;
    t.note = response.note;
    lineFreeAt_ = t.start + (pacing_ ? characterTime * static_cast<long>(t.text.size())
                                     : Clock::duration::zero());
    outbox_.push_back(std::move(t));
}

Clock::time_point SupplyBus::transmit(Clock::time_point now) {
    const std::chrono::nanoseconds characterTime(characterTime_.load());
    while (!outbox_.empty()) {
        Transmission& t = outbox_.front();
        if (now < t.start)
            return t.start;
        const bool paced = pacing_ && characterTime.count() > 0;
        // On a paced line character k is complete one character time after it started.
        const std::size_t due =
            paced ? std::min<std::size_t>(t.text.size(),
                                          static_cast<std::size_t>((now - t.start) / characterTime))
                  : t.text.size();
        if (due > t.sent) {
            const ssize_t n = write(pty_.masterFd(), t.text.data() + t.sent, due - t.sent);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                t.note += (t.note.empty() ? "" : "; ") + std::string("write failed");
                t.sent = t.text.size();
            } else if (n < static_cast<ssize_t>(due - t.sent)) {
                // A real line does not wait for a receiver that takes nothing: the characters
                // it cannot take are lost.
                const std::size_t taken = n > 0 ? static_cast<std::size_t>(n) : 0;
                if (t.sent == 0 && taken > 0)
                    t.firstOut = now;
                t.note += (t.note.empty() ? "" : "; ") + std::string("receiver full, ") +
                          std::to_string(t.text.size() - t.sent - taken) + " characters lost";
                t.text.resize(t.sent + taken);
                t.sent = t.text.size();
            } else {
                if (t.sent == 0)
                    t.firstOut = now;
                t.sent += static_cast<std::size_t>(n);
            }
        }
        if (t.sent < t.text.size())
            return t.start + characterTime * static_cast<long>(t.sent + 1);
        log_.add({TrafficEntry::Direction::Sent, t.sent == 0 ? now : t.firstOut, now, t.address,
                  t.text, t.note});
        outbox_.pop_front();
    }
    return kIdle;
}

} // namespace emulators
