/*
 * Carries commands to the supplies on one serial line and hands each reply back as text, with
 * pauses for the procedures in between. An exchange notes the opening it belongs to, passes a
 * series of guards that each end it with an empty text, and only then waits on the line. The test
 * that guards its start is also handed to the line, so the end of an opening is judged alike
 * before and during the wait.
 */
#include "supply_session/supply_session.h"

#include "platform/clock.h"
#include "protocol/addr_field.h"

#include <algorithm>

namespace supply_session {

namespace {

// Every reply of a supply ends with CR: one taken whole leaves the line quiet.
platform::LineSettings withReplyEnd(platform::LineSettings settings) {
    settings.replyEnd = '\r';
    return settings;
}

} // namespace

SupplySession::SupplySession(platform::LineSettings settings, SessionOptions options)
    : line_(std::make_unique<platform::SerialLine>(withReplyEnd(settings))),
      options_(std::move(options)) {}

SupplySession::~SupplySession() = default;

bool SupplySession::abandoned(const OpeningToken& opening, protocol::CallSite site) const {
    // Closed is tested before the list of closing sites, so even a closing command is refused once
    // the unload has ended.
    if (!opening || opening->closed)
        return true;
    if (!opening->unloading)
        return false;
    const auto& sites = options_.closingSites;
    return std::find(sites.begin(), sites.end(), site) == sites.end();
}

QCoro::Task<QString> SupplySession::exchange(int address, protocol::Request request,
                                             protocol::CallSite site) {
    // A copy, not a reference to the member: setOpening may replace opening_ during the wait, and
    // this exchange must keep judging, and keep alive, the record it started with.
    const OpeningToken opening = opening_;
    if (abandoned(opening, site))
        co_return QString();
    const auto frame = protocol::CommandFrame::build(address, request);
    if (!frame)
        co_return QString();
    // The order matters: open() is tried only on a port that is neither open nor in use by another
    // exchange.
    if (options_.emptyAtOnceWhenUnopenable && !line_->isOpen() && !line_->busy() && !line_->open())
        co_return QString();

    const protocol::CallSiteInfo& info = protocol::callSite(site);
    platform::SerialLine::ExchangeOptions exchangeOptions;
    exchangeOptions.closeAfter = options_.closeAfterExchange;
    exchangeOptions.abandoned = [this, opening, site] { return abandoned(opening, site); };
    const QByteArray reply =
        co_await line_->exchange(QByteArray::fromStdString(frame->bytes()), info.awaited,
                                 info.timeout, std::move(exchangeOptions));
    co_return QString::fromLatin1(reply);
}

QCoro::Task<> SupplySession::delay(std::chrono::milliseconds duration) {
    co_await platform::delay(duration);
}

QCoro::Task<> SupplySession::delay(float seconds) {
    // Rounds to the nearest millisecond where a plain cast would cut off: 0.0996 s waits 100 ms,
    // not 99.
    co_await platform::delay(
        std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<float>(seconds)));
}

} // namespace supply_session
