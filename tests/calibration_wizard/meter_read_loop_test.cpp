// The meter query's read loop against the emulated multimeter under each of its faults: the
// reading the loop gives, or none where a read only continued a reply that was no number. The
// query's time-out runs on a manual clock, so it passes exactly when the test says: after the
// meter's answer (or its line) has been seen, never while a slow machine still delivers it. The
// meter answers all at once, but for the stalls its faults ask for, so what each read takes does
// not depend on how fast the test runs either.

#include "emulators/meter_faults.h"
#include "platform/clock.h"
#include "tests/calibration_wizard/trimwell_fixture.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using calibration_wizard::FrmMain;
using calibration_wizard::StationMode;
using trimwell_test::meterLinkOptions;
using trimwell_test::meterLinkReady;
using trimwell_test::TrimwellRun;

class InstalledManualClock {
public:
    InstalledManualClock() { platform::setClock(&clock); }
    ~InstalledManualClock() { platform::setClock(nullptr); }
    InstalledManualClock(const InstalledManualClock&) = delete;
    InstalledManualClock& operator=(const InstalledManualClock&) = delete;

    platform::ManualClock clock;
};

// When the query's time-out is let pass.
enum class TimeOut {
    Never,       // the first read holds a reading
    AfterLine,   // the meter has the line and does not answer in time
    AfterAnswer, // the meter's whole answer is on the line
};

TEST(MeterReadLoop, TheReadingOfEachMeterFault) {
    const struct {
        const char* name;
        const char* faults;
        TimeOut timeOut;
        float result;
    } cases[] = {
        // The voltage run awaits 14 of the 17 characters; they come together.
        {"a reading", "", TimeOut::Never, 12.3f},
        {"negative", "negative", TimeOut::Never, 12.3f},
        {"offset", "offset=0.5", TimeOut::Never, 12.8f},
        {"gain", "gain=0.1", TimeOut::Never, 13.53f},
        {"late within the time-out", "late=50", TimeOut::Never, 12.3f},
        {"split within the time-out", "split=6/50", TimeOut::Never, 12.3f},
        {"silence", "silence", TimeOut::AfterLine, -1.0f},
        {"late beyond the time-out", "late=600000", TimeOut::AfterLine, -1.0f},
        {"zero, then nothing", "zero", TimeOut::AfterAnswer, -1.0f},
        {"inf", "inf", TimeOut::AfterAnswer, -1.0f},
        {"nan", "nan", TimeOut::AfterAnswer, -1.0f},
        {"garbage", "garbage", TimeOut::AfterAnswer, -1.0f},
        // The first read takes "+1.0X000000E+0", the second the late "1" and the line end.
        {"garbled, its last digit late", "garbage=+1.0X000000E+01,split=14/300",
         TimeOut::AfterAnswer, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrimwellRun run(StationMode::Full, meterLinkOptions());
        FrmMain& frm = meterLinkReady(run);
        run.bench().meter().setPacing(false);
        run.bench().meter().setFaults(emulators::parseMeterFaults(c.faults));
        InstalledManualClock manual;

        auto query = frm.MeterQuery(":READ?", 14, 0.2f);
        if (c.timeOut != TimeOut::Never) {
            ASSERT_TRUE(test_support::waitUntil(
                [&] {
                    return c.timeOut == TimeOut::AfterLine ? !run.bench().meterLines().empty()
                                                           : !run.bench().meterAnswers().empty();
                },
                30s));
            manual.clock.advance(1s);
        }
        EXPECT_FLOAT_EQ(test_support::runTask(std::move(query)), c.result);
        EXPECT_EQ(run.bench().meterLines(), std::vector<std::string>{":READ?\n"})
            << "one line, read up to four times";
    }
}

} // namespace
