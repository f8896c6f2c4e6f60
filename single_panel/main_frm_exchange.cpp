// The command exchange and the pause of the single-supply panel: thin calls into its supply
// session, at the address the panel drives.

#include "single_panel/main_frm.h"

#include "protocol/addr_field.h"

QCoro::Task<QString> MainFrm::FutComm(protocol::Request request, protocol::CallSite site) {
    const auto address = protocol::parseAddress(state.SupplyAddress.toStdString());
    if (!address)
        co_return QString();
    co_return co_await session_.exchange(*address, std::move(request), site);
}

QCoro::Task<> MainFrm::Delay(float seconds) {
    return session_.delay(seconds);
}

bool MainFrm::lineBusy() const {
    return session_.busy();
}
