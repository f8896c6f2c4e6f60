// The test fixture of a whole bench: the supply line with the meter on its terminals, and the
// ports pointed at both.
#include "line_test_helpers.h"
#include "tests/support/emulated_bench.h"

#include <gtest/gtest.h>

#include <cstdlib>

using test_support::EmulatedBench;
using namespace std::chrono_literals;

namespace {

std::string readMeter(RawLine& meter) {
    meter.flush();
    meter.send(":READ?\n");
    return meter.collect(17, 2s, RawLine::Clock::now()).text;
}

TEST(EmulatedBenchFixture, TheMeterReadsTheSupplysTerminalsOnEitherConnection) {
    setenv("COM2", "before", 1);
    {
        EmulatedBench bench({"00:20V/10A,out=on"}, unpaced());
        bench.pointComPort(1);
        bench.pointMeterPort(2);
        EXPECT_EQ(std::getenv("COM1"), bench.portPath());
        EXPECT_EQ(std::getenv("COM2"), bench.meterPortPath());

        RawLine supply(std::getenv("COM1"));
        RawLine meter(std::getenv("COM2"));
        ASSERT_EQ(supply.exchange("VOLT00123", 3).text, "OK\r");
        ASSERT_EQ(supply.exchange("CURR00250", 3).text, "OK\r");
        EXPECT_EQ(readMeter(meter), "+1.23000000E+01\r\n");
        bench.shortTerminals();
        EXPECT_EQ(supply.exchange("GETD00", 13).text, "000025000,OK\r");
        EXPECT_EQ(readMeter(meter), "+2.50000000E-03\r\n");
        bench.openTerminals();
        EXPECT_EQ(readMeter(meter), "+1.23000000E+01\r\n");

        ASSERT_TRUE(bench.waitForMeterLines(3));
        EXPECT_EQ(bench.meterLines(), std::vector<std::string>(3, ":READ?\n"));
        ASSERT_TRUE(bench.waitForMeterTraffic([](const auto& e) { return e.size() == 6; }));
        EXPECT_EQ(bench.meterAnswers()[1], "+2.50000000E-03\r\n");
    }
    EXPECT_STREQ(std::getenv("COM2"), "before");
    unsetenv("COM2");
}

} // namespace
