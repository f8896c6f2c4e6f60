// The bench's multimeter on its own line: what it answers, when, and how it misbehaves.
#include "line_test_helpers.h"
#include "tests/support/emulated_bench.h"

#include <gtest/gtest.h>

#include <algorithm>

using emulators::parseMeterFaults;
using test_support::EmulatedBench;
using namespace std::chrono_literals;

namespace {

emulators::MeterOptions unpacedMeter() {
    emulators::MeterOptions options;
    options.pacing = false;
    options.answerDelay = std::chrono::microseconds(0);
    return options;
}

// Sends meter lines (each ended by LF) and collects what comes back.
std::string ask(RawLine& meter, const std::string& lines, std::size_t awaited,
                std::chrono::milliseconds timeout = 2s) {
    meter.flush();
    meter.send(lines);
    return meter.collect(awaited, timeout, RawLine::Clock::now()).text;
}

class Meter : public testing::Test {
protected:
    // Sends `lines` and a sentinel ":READ?" whose answer the last fault plan turns into "END",
    // and returns what came before it.
    std::string beforeSentinel(const std::string& lines) {
        const std::string sentinel = "END\r\n";
        meter.flush();
        meter.send(lines + ":READ?\n");
        std::string text;
        while (text.size() < sentinel.size() ||
               text.compare(text.size() - sentinel.size(), sentinel.size(), sentinel) != 0) {
            const auto more = meter.collect(1, 2s, RawLine::Clock::now()).text;
            if (more.empty())
                break;
            text += more;
        }
        EXPECT_GE(text.size(), sentinel.size()) << "no sentinel answer after " << lines;
        return text.substr(0, text.size() - std::min(text.size(), sentinel.size()));
    }

    EmulatedBench bench{{"00:20V/10A,v=12.3,i=1.6,out=on"}, unpaced(), unpacedMeter()};
    RawLine meter{bench.meterPortPath()};
};

TEST_F(Meter, ReadAnswersTheTerminalVoltageAndNothingElseAnswers) {
    const struct {
        const char* settings;
        const char* answer;
    } cases[] = {
        {"", "+1.23000000E+01\r\n"},
        {"verr=0.004/0", "+1.23040000E+01\r\n"}, // the true output, not what the supply reports
        {"vread=0.3/0,verr=0/0", "+1.23000000E+01\r\n"},
        {"load=shunt", "+1.60000000E-03\r\n"}, // 1 mV per ampere
        {"i=9.92", "+9.92000000E-03\r\n"},
        {"load=open,out=off", "+0.00000000E+00\r\n"},
        {"out=on,v=0.8", "+8.00000000E-01\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        bench.supply(0).apply(emulators::parseSupplySettings(c.settings));
        EXPECT_EQ(ask(meter, ":READ?\n", 17), c.answer);
    }
    bench.supply(0).apply(emulators::parseSupplySettings("v=12.3"));

    // Set-up lines get no answer: the two reads' answers are all that comes back ("read?" in
    // small letters is a read too).
    EXPECT_EQ(ask(meter,
                  ":SYST:REM\n:CONF:VOLT:DC 20,0.01\n:CONF:VOLT:DC 1,0.000001\n:SYST:LOCal\n"
                  "read?\n:READ\n:READ?\n",
                  34),
              "+1.23000000E+01\r\n+1.23000000E+01\r\n");
    const auto lines = bench.meterLines();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[7], ":SYST:REM\n");
    EXPECT_EQ(lines[8], ":CONF:VOLT:DC 20,0.01\n");
    EXPECT_TRUE(bench.waitForMeterTraffic([](const auto& e) { return e.size() >= 23; }));
    EXPECT_EQ(bench.meterAnswers().size(), 9u);
}

TEST_F(Meter, EachFaultShowsInTheAnswer) {
    const struct {
        const char* faults;
        const char* before; // what comes before the sentinel's answer
    } cases[] = {
        {"silence,times=1", ""},
        {"garbage,times=1", "##GARBLED#TEXT#\r\n"},
        {"garbage=+1.2E+0X,times=1", "+1.2E+0X\r\n"},
        {"inf,times=1", "inf\r\n"},
        {"nan,times=1", "nan\r\n"},
        {"zero,times=1", "+0.00000000E+00\r\n"},
        {"negative,times=1", "-1.23000000E+01\r\n"},
        {"offset=0.05,times=1", "+1.23500000E+01\r\n"},
        {"gain=0.01,times=1", "+1.24230000E+01\r\n"},
        {"offset=-0.3,gain=-0.5,times=1", "+5.85000000E+00\r\n"},
        {"late=30,times=1", "+1.23000000E+01\r\n"},
        {"split=14/30,times=1", "+1.23000000E+01\r\n"},
        // Plans in turn: a count that does nothing lets the first reads through.
        {"none,times=1;silence,times=1;zero,times=1", "+1.23000000E+01\r\n+0.00000000E+00\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        bench.meter().setFaults(parseMeterFaults(std::string(c.faults) + ";garbage=END,times=1"));
        const std::size_t plans = bench.meter().faults().size() - 1;
        std::string lines;
        for (std::size_t i = 0; i < plans; ++i)
            lines += ":READ?\n";
        EXPECT_EQ(beforeSentinel(lines), c.before);
        EXPECT_TRUE(bench.meter().faults().empty());
    }
    // The log notes the plan on the line and on its answer (two zero plans ran above).
    const auto traffic = bench.meterTraffic();
    EXPECT_EQ(std::count_if(traffic.begin(), traffic.end(),
                            [](const auto& e) { return e.note == "fault: zero,times=1"; }),
              4);
}

TEST_F(Meter, PlansInTurnAnswerFiveOhOneThenNothingThenFourNinetyNine) {
    bench.supply(0).apply(emulators::parseSupplySettings("v=5"));
    bench.meter().setFaults(
        parseMeterFaults("offset=0.01,times=1;silence,times=1;offset=-0.01,times=1"));
    EXPECT_EQ(ask(meter, ":READ?\n", 17), "+5.01000000E+00\r\n");
    EXPECT_EQ(ask(meter, ":READ?\n", 17, 100ms), "");
    EXPECT_EQ(ask(meter, ":READ?\n", 17), "+4.99000000E+00\r\n");
    EXPECT_EQ(ask(meter, ":READ?\n", 17), "+5.00000000E+00\r\n");
}

TEST(MeterNotation, PlansReadAndWriteBack) {
    const char* notations[] = {"silence",
                               "garbage=XY",
                               "inf",
                               "nan",
                               "zero,negative",
                               "offset=0.01,gain=-0.002",
                               "late=250,times=3",
                               "split=14/40",
                               "split=4/16+14/40",
                               "offset=0.01,times=1;silence,times=1;offset=-0.01,times=1"};
    for (const char* notation : notations)
        EXPECT_EQ(emulators::describe(parseMeterFaults(notation)), notation);
    EXPECT_EQ(parseMeterFaults("garbage")[0].text, "##GARBLED#TEXT#");
    EXPECT_TRUE(parseMeterFaults("none").empty());
    EXPECT_EQ(emulators::describe(emulators::MeterFaults{}), "none");
    for (const char* bad :
         {"late", "split=14", "split=a/3", "split=14/40+", "offset=x", "bogus", "times=-1"})
        EXPECT_THROW(parseMeterFaults(bad), std::invalid_argument) << bad;
    EXPECT_EQ(emulators::Multimeter::answerText(-0.001234), "-1.23400000E-03\r\n");
    EXPECT_EQ(emulators::Multimeter::answerText(1e120), "+9.90000000E+37\r\n");
}

// Timing on a paced meter: 8N2 at 9600 baud, the answer delay, late and split answers.
TEST(MeterTiming, AnswersArriveAtElevenBitsACharacter) {
    constexpr double kCharacterMs = 11.0 / 9600 * 1000;
    EmulatedBench bench({"00:20V/10A,v=12.3,out=on"});
    RawLine meter(bench.meterPortPath());

    // A long answer: its last character cannot be complete before 202 character times have
    // passed (at 10 bits a character it would be 0.91 of that); a busy machine only delays it.
    bench.meter().setFaults(parseMeterFaults("garbage=" + std::string(200, 'X') + ",times=1"));
    const auto paced = RawLine::Clock::now();
    meter.send(":READ?\n");
    const auto answer = meter.collect(202, 2s, paced);
    ASSERT_EQ(answer.text.size(), 202u);
    const double lastMs = std::chrono::duration<double, std::milli>(answer.lastAfter).count();
    EXPECT_GE(lastMs, 202 * kCharacterMs);

    bench.meter().setFaults(parseMeterFaults("late=150,times=1;split=14/150,times=1"));
    const auto late = RawLine::Clock::now();
    meter.send(":READ?\n");
    EXPECT_GE(meter.collect(17, 2s, late).firstAfter, 150ms);

    // The stall after 14 characters: the whole answer cannot be in before it has passed (a read
    // on a busy machine may come after it, so the parts are not told apart here).
    const auto split = RawLine::Clock::now();
    meter.send(":READ?\n");
    const auto answer17 = meter.collect(17, 2s, split);
    EXPECT_EQ(answer17.text, "+1.23000000E+01\r\n");
    const double endMs = std::chrono::duration<double, std::milli>(answer17.lastAfter).count();
    EXPECT_GE(endMs, 150 + 17 * kCharacterMs);
}

} // namespace
