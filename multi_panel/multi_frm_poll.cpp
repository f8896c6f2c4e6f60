// Polling: the poll pass and the sampling period.

#include "multi_panel/multi_frm.h"

#include "multi_panel/multi_frm_window.h"
#include "multi_panel/poll_pass.h"
#include "multi_panel/poll_rules.h"
#include "platform/number_text.h"
#include "platform/scope_guard.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kLongestIntervalMs = 65535;

} // namespace

QCoro::Task<> MultiFrm::TimerGETD_Timer() {
    // One pass at a time: a tick that falls due during a pass is dropped, and the interval set
    // at the end of the running pass schedules the next one.
    if (pollPassRunning_ || !opening_)
        co_return;
    // Polling stays off while the output dialog is open, whoever started the timer meanwhile.
    if (outputWaiting_) {
        TimerGETD.stop();
        co_return;
    }
    // The mark is cleared on every way out, unless the form has gone meanwhile.
    pollPassRunning_ = true;
    const platform::ScopeExit passEnded([form = QPointer<MultiFrm>(this)] {
        if (form)
            form->pollPassRunning_ = false;
    });
    co_await multi_panel::pollPass(*this, state, opening_);
}

void MultiFrm::setPollInterval(int milliseconds) {
    TimerGETD.setInterval(std::clamp(milliseconds, 1, kLongestIntervalMs));
}

void MultiFrm::CmbSample_Click() {
    if (!window_)
        return;
    state.SamplingInterval =
        platform::roundToInt32(platform::leadingNumber(window_->CmbSample->currentText()));
    DrawTrendPlots();
    // The seconds taken as milliseconds: while polling runs the next tick follows at once and
    // sets the interval for the new period.
    TimerGETD.setInterval(std::clamp(state.SamplingInterval, 1, kLongestIntervalMs));
}

void MultiFrm::selectSamplingEntry(int index) {
    if (!window_)
        return;
    {
        const QSignalBlocker quiet(window_->CmbSample);
        window_->CmbSample->setCurrentIndex(index);
    }
    CmbSample_Click();
}
