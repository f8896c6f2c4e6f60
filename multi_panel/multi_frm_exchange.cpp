// The panel's one exchange with its supplies.

#include "multi_panel/multi_frm.h"

#include "protocol/addr_field.h"

#include <QCoro/QCoroTimer>

#include <chrono>

QCoro::Task<QString> MultiFrm::MultiFutComm(QString address, protocol::Request request,
                                            protocol::CallSite site) {
    // The session writes the frame for the address once the line is free (exchanges take turns
    // on it, so none loses its reply to another's emptying of the buffers), awaits the call
    // site's count and time-out, and leaves the port open. An exchange of a closed opening
    // sends nothing.
    const auto number = protocol::parseAddress(address.toStdString());
    if (!number)
        co_return QString();
    co_return co_await session.exchange(*number, std::move(request), site);
}

QCoro::Task<> MultiFrm::letEventsRun() {
    // A zero timer fires once the events already waiting have been handled.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}
