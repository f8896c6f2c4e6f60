// Polling: the poll pass and the sampling period.

#include "multi_panel/multi_frm.h"

#include "platform/number_text.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kLongestIntervalMs = 65535;

} // namespace

QCoro::Task<> MultiFrm::TimerGETD_Timer() {
    // No supply is asked yet: the pass only sets the timer for the next one, as a pass over an
    // empty roster does (the period less 30 ms).
    const int interval =
        int(std::clamp<qint64>(qint64(state.SamplingInterval) * 1000 - 30, 1, kLongestIntervalMs));
    TimerGETD.setInterval(interval);
    co_return;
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
