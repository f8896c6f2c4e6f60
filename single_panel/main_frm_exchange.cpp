// The command exchange and the pause of the single-supply panel.

#include "single_panel/main_frm.h"

#include "platform/clock.h"
#include "protocol/addr_field.h"
#include "shell/def_module.h"

#include <chrono>

QCoro::Task<QString> MainFrm::FutComm(protocol::Request request, protocol::CallSite site) {
    // The exchange belongs to the opening it was started in: once that opening has closed, or
    // when none is open, nothing is sent. While it is unloading only the end of remote mode
    // goes out; an exchange already waiting then ends at its next look.
    const single_panel::OpeningToken opening = opening_;
    const bool endsSession = site == protocol::CallSite::EndSessionEnds;
    const auto abandoned = [opening, endsSession] {
        return opening->closed || (opening->unloading && !endsSession);
    };
    if (!opening || abandoned())
        co_return QString();
    const auto address = protocol::parseAddress(DefModule::SupplyAddress.toStdString());
    if (!address)
        co_return QString();
    const auto frame = protocol::CommandFrame::build(*address, request);
    if (!frame)
        co_return QString();

    const protocol::CallSiteInfo& info = protocol::callSite(site);
    platform::SerialLine::ExchangeOptions options;
    // The port is opened for each exchange and closed after it, as the panel always held it.
    options.closeAfter = true;
    options.abandoned = abandoned;
    const QByteArray reply = co_await Comm1.exchange(
        QByteArray::fromStdString(frame->bytes()), info.awaited, info.timeout, std::move(options));
    co_return QString::fromLatin1(reply);
}

QCoro::Task<> MainFrm::Delay(float seconds) {
    const auto duration =
        std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<float>(seconds));
    co_await platform::delay(duration);
}

bool MainFrm::lineBusy() const {
    return Comm1.busy();
}
