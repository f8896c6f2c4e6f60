/*
 * Connects a serial line to supply models held in an array indexed by bus address. The constructor
 * fills the array before it starts the line, because the serving thread may call handleFrame from
 * then on. handleFrame checks and logs a request, lets the addressed supply respond and queues the
 * reply with its earliest start. The answer delay is atomic, so it can be changed from another
 * thread while requests are served.
 */
#include "emulators/supply_bus.h"

#include "emulators/device_hex.h"

#include <stdexcept>

namespace emulators {

namespace {

LineOptions lineOptions(const BusOptions& options) {
    LineOptions line;
    line.pacing = options.pacing;
    line.requestPacing = options.requestPacing;
    line.characterTime = options.characterTime;
    line.terminator = '\r';
    line.logPath = options.logPath;
    return line;
}

} // namespace

SupplyBus::SupplyBus(const std::vector<SupplyConfig>& supplies, BusOptions options)
    : line_(lineOptions(options)), answerDelay_(options.answerDelay.count()) {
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
    line_.start([this](const std::string& frame, Clock::time_point at) { handleFrame(frame, at); });
}

// Stops the serving thread while all members still exist: answerDelay_ is declared after line_ and
// so is destroyed before it, yet handleFrame reads it.
SupplyBus::~SupplyBus() {
    stop();
}

void SupplyBus::stop() {
    line_.stop();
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
    line_.setPacing(on);
}

void SupplyBus::setAnswerDelay(std::chrono::microseconds delay) {
    answerDelay_ = delay.count();
}

void SupplyBus::handleFrame(const std::string& frame, Clock::time_point now) {
    // The address stays -1 until one has been read, so a malformed frame is logged with -1.
    TrafficEntry received{TrafficEntry::Direction::Received, now, now, -1, frame, {}};
    // word (4) + address (2) + parameter (0-11) + CR
    const auto address =
        frame.size() >= 7 ? fromDeviceHex(std::string_view(frame).substr(4, 2)) : std::nullopt;
    if (!address) {
        received.note = "malformed frame";
        line_.log().add(std::move(received));
        return;
    }
    received.address = *address;
    if (!hasSupply(*address)) {
        received.note = "no supply at this address";
        line_.log().add(std::move(received));
        return;
    }
    // The word is characters 0 to 3, the address 4 and 5, and the terminator is left out: a frame
    // of 11 characters has a parameter of 11 - 7 = 4.
    const std::string_view view(frame);
    Response response =
        supply(*address).respond(view.substr(0, 4), view.substr(6, frame.size() - 7), now);
    // Copied, not moved, because the reply takes the same note further down.
    received.note = response.note;
    // Logged before the silence test, so a request that gets no answer is in the log too.
    line_.log().add(std::move(received));
    if (!response.answered)
        return;

    Outgoing reply;
    // Counted from the arrival of the request's last character: a delay of 2000 microseconds and
    // an extra delay of 5 ms start the reply no earlier than 7 ms after it. The delay is read for
    // each reply, so a change does not move replies already queued.
    reply.earliest = now + std::chrono::microseconds(answerDelay_.load()) + response.extraDelay;
    reply.text = std::move(response.text);
    reply.address = *address;
    reply.note = std::move(response.note);
    reply.stalls = std::move(response.stalls);
    reply.held = response.held;
    line_.send(std::move(reply));
}

} // namespace emulators
