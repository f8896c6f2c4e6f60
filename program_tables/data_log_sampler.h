#pragma once

#include "platform/clock.h"
#include "program_tables/data_log.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace program_tables {

// The live data-log sampler (MainFrm.TimerPVC with its tick). A single-shot timer, re-armed after
// every tick with the interval the schedule gives, so it never fires faster than the schedule
// asks. The readings come through a callback; "sampled" tells the panel to redraw the chart while
// the live view is chosen. One sampler belongs to one opening of the window, as the timer does;
// the variables it works on belong to the window state and outlive it.
class DataLogSampler : public QObject {
    Q_OBJECT
public:
    using ReadingSource = std::function<SupplyReading()>;
    static constexpr int kDesignIntervalMs = 5000; // TimerPVC's interval as the window is designed

    DataLogSampler(LiveSampling vars, ReadingSource source,
                   const platform::Clock& clock = platform::clock(), QObject* parent = nullptr);

    // The schedule starts anew now: SampleStartTime := the clock rounded to a whole second,
    // SampleCount := 0 (the connect sequence and the Setting tab).
    void restartSchedule();
    // TimerPVC switched on (its countdown starts with the current interval) or off.
    void switchOn();
    void switchOff();
    bool isOn() const { return timer_.isActive(); }
    // TimerPVC.Interval in ms; setting it restarts the countdown when the timer is on.
    void setTimerInterval(int ms);
    int timerInterval() const { return intervalMs_; }

    // The tick: takes a sample while connected; a timer that is on is re-armed per the schedule.
    void TimerPVC_Timer();

signals:
    void sampled();

private:
    void tick(bool timerOn);

    LiveSampling vars_;
    ReadingSource source_;
    const platform::Clock& clock_;
    QTimer timer_;
    int intervalMs_ = kDesignIntervalMs;
};

} // namespace program_tables
