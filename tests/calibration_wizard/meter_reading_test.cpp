#include "calibration_wizard/meter_reading.h"

#include <gtest/gtest.h>

namespace {

using calibration_wizard::meterNumber;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(meterNumber(c.read), c.number);
    }
}

TEST(MeterReading, EachReadGivesNothingANumberOrThePreviousResult) {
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

} // namespace
