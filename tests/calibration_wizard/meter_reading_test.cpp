/*
 * Checks the judging of meter replies at three levels, without a device or clock: text to number,
 * one read given the previous result, and the successive reads of one query. A result of -1 stands
 * for no reading. Zero is a number but does not end a query, and signs are dropped from results.
 */
#include "calibration_wizard/meter_reading.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using calibration_wizard::meterNumber;
using calibration_wizard::MeterReads;
using calibration_wizard::meterResultFinal;
using calibration_wizard::nextMeterResult;

TEST(MeterReading, ANumberAsAWholeOnly) {
    const struct {
        const char* read;
        std::optional<double> number;
    } cases[] = {
        {"-1.234\n", -1.234},
        {"+1.23400000E+01\r\n", 12.34},
        {"  0.5  ", 0.5},
        {"5.", 5.0},
        {".5", 0.5},
        {"0", 0.0},
        {"inf", std::nullopt},
        {"-INF\n", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e39", std::nullopt}, // beyond single precision
        {"1e999", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {"12V", std::nullopt},
        {"- 1", std::nullopt},
        {"1\f", std::nullopt},
        {"garbage", std::nullopt},
        {"", std::nullopt},
    };
    // The optionals compare exactly, so -1.234 has to come back in full double precision and with
    // its sign, which is dropped later, in nextMeterResult().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(meterNumber(c.read), c.number);
    }
}

TEST(MeterReading, EachReadGivesNothingANumberOrThePreviousResult) {
    // An empty or blank read resets the result to -1, even after 5. Text that is no number keeps
    // the previous result, so garbage after 0 stays 0.
    const struct {
        float previous;
        const char* read;
        float result;
    } cases[] = {
        {-1, "-1.234\n", 1.234f}, {-1, "", -1},   {5, " \r\n", -1}, {0, "garbage", 0},
        {-1, "nan", -1},          {-1, "0\n", 0}, {2, "3", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(nextMeterResult(c.previous, c.read), c.result);
    }
}

// The reads of one query as the read loop judges them, over what the meter's answer to the
// voltage run's ":READ?" (14 of its 17 characters awaited, "+1.23000000E+01" CR LF at 12.3 V)
// gives in each read under each fault: the reading, or none where a read only continued a
// reply that began earlier.
TEST(MeterReading, TheReadsOfOneQueryAreJudgedTogether) {
    // A read that continues an unfinished reply is not judged by itself: after "+1.0X000000E+0",
    // the late "1" would otherwise pass as a reading of 1. Once the line end has come, what
    // follows counts again, so "00E+01\r\n5.5\r\n" gives 5.5. A cut exponent still gives a final
    // reading, a decade low: 1.23 for 12.3.
    const struct {
        const char* name;
        std::vector<QByteArray> reads; // what each read took; the loop stops at a reading
        float result;
        std::size_t readsTaken;
    } cases[] = {
        {"a reading, its exponent cut", {"+1.23000000E+0"}, 1.23f, 1},
        {"a whole reply", {"+1.23000000E+01\r\n"}, 12.3f, 1},
        {"negative", {"-1.23000000E+0"}, 1.23f, 1},
        {"offset 0.5 V", {"+1.28000000E+0"}, 1.28f, 1},
        {"gain 10 %", {"+1.35300000E+0"}, 1.353f, 1},
        {"split within the time-out", {"+1.23000000E+0"}, 1.23f, 1},
        {"split beyond the time-out", {"+1.230"}, 1.23f, 1},
        {"silence, or late beyond the time-out", {"", "", "", ""}, -1, 4},
        {"zero, its last digit in the next read", {"+0.00000000E+0", "0\r\n", "", ""}, -1, 4},
        {"zero whole", {"+0.00000000E+00\r\n", "", "", ""}, -1, 4},
        {"inf", {"inf\r\n", "", "", ""}, -1, 4},
        {"nan", {"nan\r\n", "", "", ""}, -1, 4},
        {"garbage", {"##GARBLED#TEXT", "#\r\n", "", ""}, -1, 4},
        {"garbled, its last digit late", {"+1.0X000000E+0", "1\r\n", "", ""}, -1, 4},
        {"garbled, its rest in two reads", {"+1.0X000000E+0", "1", "\r\n", ""}, -1, 4},
        {"a sign, the digits late", {"+", "1.23000000E+01\r\n", "", ""}, -1, 4},
        {"minus 1.234", {"-1.234\n"}, 1.234f, 1},
        {"0, then a reply of its own", {"0\n", "+5.50000000E+00\r\n"}, 5.5f, 2},
        {"a garbled rest, then a reply of its own", {"+1.0X0", "00E+01\r\n5.5\r\n"}, 5.5f, 2},
    };
    // Each case needs a fresh MeterReads, since it carries the result and the unfinished reply
    // from one read to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeterReads reads;
        std::size_t taken = 0;
        for (const QByteArray& read : c.reads) {
            ++taken;
            // Stopping here makes the count meaningful: a reading ends the query at once, while 0
            // and -1 let it go on through the remaining reads.
            if (meterResultFinal(reads.take(read)))
                break;
        }
        EXPECT_FLOAT_EQ(reads.result(), c.result);
        EXPECT_EQ(taken, c.readsTaken);
    }
}

} // namespace
