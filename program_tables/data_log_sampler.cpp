#include "program_tables/data_log_sampler.h"

#include <algorithm>

namespace program_tables {

DataLogSampler::DataLogSampler(LiveSampling vars, ReadingSource source,
                               const platform::Clock& clock, QObject* parent)
    : QObject(parent), vars_(vars), source_(std::move(source)), clock_(clock) {
    timer_.setSingleShot(true);
    // The schedule's lateness correction is 300 ms; a coarse timer's 5% slack would blur it.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(true); });
}

void DataLogSampler::restartSchedule() {
    vars_.SampleStartTime = scheduleStartOf(clock_.now());
    vars_.SampleCount = 0;
}

void DataLogSampler::switchOn() {
    timer_.start(intervalMs_);
}

void DataLogSampler::switchOff() {
    timer_.stop();
}

void DataLogSampler::setTimerInterval(int ms) {
    // A timer of 0 ms would fire on every pass of the event loop.
    intervalMs_ = std::max(ms, 1);
    if (timer_.isActive())
        timer_.start(intervalMs_);
}

void DataLogSampler::TimerPVC_Timer() {
    tick(timer_.isActive());
}

void DataLogSampler::tick(bool timerOn) {
    const auto next = samplerTick(vars_, source_(), scheduleSeconds(clock_.now()));
    if (next)
        intervalMs_ = *next;
    // A timer that is on counts its next interval from this tick, whether it changed or not.
    if (timerOn)
        timer_.start(intervalMs_);
    if (next)
        emit sampled();
}

} // namespace program_tables
