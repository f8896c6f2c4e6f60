#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace test_support {

namespace {

// Wakes the loop this often so that conditions changed by another thread are noticed without
// an event of their own.
constexpr std::chrono::milliseconds kPulse{2};

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    pulse.start(kPulse);
    while (!condition()) {
        if (elapsed.elapsed() >= deadline.count())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool settleEvents(int turns, std::chrono::milliseconds deadline) {
    for (int turn = 0; turn < turns; ++turn) {
        bool ran = false;
        QObject context;
        QMetaObject::invokeMethod(
            &context, [&ran] { ran = true; }, Qt::QueuedConnection);
        if (!waitUntil([&] { return ran; }, deadline))
            return false;
    }
    return true;
}

} // namespace test_support
