// The test fixtures of a whole bench: the supply line with the meter on its terminals, the
// ports pointed at both, and the journal of EEPROM rows.
#include "line_test_helpers.h"
#include "tests/support/emulated_bench.h"
#include "tests/support/supply_journal.h"

#include <gtest/gtest.h>

#include <cstdlib>

using test_support::EmulatedBench;
using test_support::RowWrite;
using namespace std::chrono_literals;

namespace {

// The flush drops leftovers of an earlier answer, which would otherwise be taken for this one. The
// answer is collected up to 17 characters: 15 for a number such as +1.23000000E+01, then CR and
// LF.
std::string readMeter(RawLine& meter) {
    meter.flush();
    meter.send(":READ?\n");
    return meter.collect(17, 2s, RawLine::Clock::now()).text;
}

TEST(EmulatedBenchFixture, TheMeterReadsTheSupplysTerminalsOpenOrOnTheShunt) {
    // Given a value before the bench exists, so that the end of the test can tell restoring the
    // variable from merely removing it.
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
        // VOLT00123 set 123 tenths of a volt, so the open terminals show 12.3 V.
        EXPECT_EQ(readMeter(meter), "+1.23000000E+01\r\n");
        bench.shortTerminals();
        EXPECT_EQ(supply.exchange("GETD00", 13).text, "000025000,OK\r");
        // The meter measures volts across the shunt, not amps: the 2.5 A set above give 2.5 mV,
        // which makes the shunt 1 milliohm.
        EXPECT_EQ(readMeter(meter), "+2.50000000E-03\r\n");
        bench.openTerminals();
        EXPECT_EQ(readMeter(meter), "+1.23000000E+01\r\n");

        ASSERT_TRUE(bench.waitForMeterLines(3));
        EXPECT_EQ(bench.meterLines(), std::vector<std::string>(3, ":READ?\n"));
        // Three questions and three answers make six entries. Waiting for all of them ensures that
        // the second answer, the shorted reading, is there to be indexed.
        ASSERT_TRUE(bench.waitForMeterTraffic([](const auto& e) { return e.size() == 6; }));
        EXPECT_EQ(bench.meterAnswers()[1], "+2.50000000E-03\r\n");
    }
    // The inner block has ended, so the bench's destructor has run and must have put the old value
    // back.
    EXPECT_STREQ(std::getenv("COM2"), "before");
    unsetenv("COM2");
}

TEST(SupplyJournal, RowsWrittenRowsReadAndTheImageAsItStands) {
    EmulatedBench bench({"00:20V/10A,serial=AB", "05:60V/3.3A"}, unpaced());
    RawLine client(bench.portPath());
    const std::vector<std::string> before = test_support::eepromRows(bench);
    // after=1 lets the first SEEP pass and times=1 silences just one, so of the two writes to
    // address 00 only row 71 is lost.
    bench.supply(0).setFaults(emulators::parseFaultPlan("silence,only=SEEP,after=1,times=1"));
    // A frame is the command word, two digits of address and three of row: SEEP00070 is row 70 of
    // supply 00. GEEP00 leaves the row out on purpose.
    for (const char* frame : {"GEEP00156", "SEEP000701;1;1;1;", "SEEP000711;1;1;1;",
                              "SEEP05072????????", "GEEP00", "GEEP05003", "GEEP00157"})
        client.exchange(frame, 3, 50ms);
    ASSERT_TRUE(bench.waitForFrames(7));

    // The journal lists what was requested, so row 71 appears although the supply never stored it.
    EXPECT_EQ(test_support::eepromWrites(bench),
              (std::vector<RowWrite>{{70, "1;1;1;1;"}, {71, "1;1;1;1;"}}));
    EXPECT_EQ(test_support::eepromWrites(bench, 5), (std::vector<RowWrite>{{72, "????????"}}));
    // The read without a row is kept as -1, in its place in the order. GEEP05003 is absent because
    // the journal reads address 0 unless told otherwise.
    EXPECT_EQ(test_support::eepromReads(bench), (std::vector<int>{156, -1, 157}));
    const auto seeps = test_support::supplyRequests(bench.traffic(), "SEEP", 0);
    ASSERT_EQ(seeps.size(), 2u);
    EXPECT_EQ(seeps[1].note, "fault: silence,only=SEEP,times=1"); // row 71 was lost

    // Only row 70 changed: the lost request left row 71 alone.
    std::vector<std::string> expected = before;
    expected[70] = "1;1;1;1;";
    EXPECT_EQ(test_support::eepromRows(bench), expected);
    // The serial number AB is stored as the hex codes of its letters, 41 and 42, and filled up
    // with zeros.
    EXPECT_EQ(expected[156], "41420000");
}

} // namespace
