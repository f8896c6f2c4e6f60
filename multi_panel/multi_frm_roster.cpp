// The roster load and the scan for answering addresses.

#include "multi_panel/multi_frm.h"

#include "multi_panel/connect_scan.h"
#include "multi_panel/multi_frm_window.h"
#include "multi_panel/roster_load.h"
#include "shell/mdi_frm.h"

#include <QLabel>

// Starts the roster load and the address scan, both coroutines, and offers small services for
// polling, axis labels and the pointer. Each coroutine passes opening_ on, tying its work to one
// opening of the panel, and ends at once when there is none. The services that touch widgets test
// window_ first, so a call after closing does nothing.
QCoro::Task<> MultiFrm::LoadSupplyRoster() {
    if (!opening_ || !frame_.controlData().RsMultiPS)
        co_return;
    co_await multi_panel::loadSupplyRoster(*this, state, *frame_.controlData().RsMultiPS, opening_);
}

QCoro::Task<> MultiFrm::CmdAutoScan_Click() {
    if (!opening_ || !window_)
        co_return;
    co_await multi_panel::scanConnectGrid(*this, window_->connectGrid, opening_);
}

bool MultiFrm::pollTimerEnabled() const {
    return TimerGETD.isActive();
}

void MultiFrm::setPollTimerEnabled(bool enabled) {
    if (enabled)
        TimerGETD.start();
    else
        TimerGETD.stop();
}

void MultiFrm::showAxisLabels(int slot, const multi_panel::AxisLabels& labels) {
    if (!window_ || slot < 0 || slot >= multi_panel::kSlots)
        return;
    MultiFrmWindow& w = *window_;
    // A missing text leaves the label as it is, whereas an empty one clears it.
    const auto show = [](QLabel* label, const std::optional<QString>& text) {
        if (text)
            label->setText(*text);
    };
    for (int k = 0; k < 3; ++k) {
        // Each slot owns three neighbouring labels of a kind: slot 2 has 6, 7 and 8.
        const auto n = std::size_t(3 * slot + k);
        show(w.LabV[n], labels.LabV[std::size_t(k)]);
        show(w.LabC[n], labels.LabC[std::size_t(k)]);
        show(w.LabW[n], labels.LabW[std::size_t(k)]);
        show(w.LabT[n], labels.LabT[std::size_t(k)]);
    }
    w.LabT[std::size_t(3 * slot + 1)]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    w.LabT[std::size_t(3 * slot + 2)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void MultiFrm::setBusyPointer(bool busy) {
    if (!window_)
        return;
    // Calls are not counted: one false ends the busy pointer however many trues came before.
    if (busy)
        window_->setCursor(Qt::BusyCursor);
    else
        window_->unsetCursor();
}
