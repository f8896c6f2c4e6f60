/*
 * Follows one calibration step through its pure functions, without a supply. A model and table
 * give the ordered list of points to visit; a point's text gives the value to set; the supply's
 * reply is judged against that value and the acceptance limits; and a reading outside them leads
 * to a new offset for the EEPROM cell. The correction tests chain the last two stages, feeding the
 * reading and error from the judgement into the correction. Results are compared as verdicts and
 * cell texts, the forms in which rounding matters.
 */
#include "calibration_wizard/calibration_points.h"
#include "calibration_wizard/eeprom_codecs.h"
#include "protocol/number_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace calibration_wizard;

// The tables have four cells in each row, numbered from 1, but only some cells are calibration
// points. The 20 V voltage table spans rows 59 to 83, so 25 rows give 100 cells, yet it has 27
// points: cells 2 to 4 of the first row and cell 1 of the other 24.
struct TableCase {
    const char* name;
    int model;
    CalTable table;
    float ratedVolt;
    int points;
    int cells; // the walk's progress maximum in mode 3
    CalibrationPoint first;
    CalibrationPoint second;
    CalibrationPoint last;
};

TEST(CalibrationPoints, CountsOrderAndTextsPerModel) {
    const TableCase cases[] = {
        {"20 V voltage",
         0,
         CalTable::Voltage,
         20,
         27,
         100,
         {59, 2, "V1.0"},
         {59, 3, "V1.2"},
         {83, 1, "V20.0"}},
        {"40 V voltage",
         1,
         CalTable::Voltage,
         40,
         52,
         200,
         {59, 2, "V1.0"},
         {59, 3, "V1.2"},
         {108, 1, "V40.0"}},
        {"60 V voltage ends at the rated voltage",
         2,
         CalTable::Voltage,
         60,
         40,
         152,
         {58, 3, "V1.0"},
         {58, 4, "V1.4"},
         {95, 3, "V60"}},
        {"20 V current",
         0,
         CalTable::Current,
         20,
         34,
         128,
         {110, 2, "C0.08"},
         {110, 3, "C0.16"},
         {141, 1, "C9.92"}},
        {"40 V current",
         1,
         CalTable::Current,
         40,
         34,
         128,
         {110, 2, "C0.04"},
         {110, 3, "C0.08"},
         {141, 1, "C4.96"}},
        {"60 V current",
         2,
         CalTable::Current,
         60,
         24,
         88,
         {110, 2, "C0.04"},
         {110, 3, "C0.08"},
         {131, 1, "C3.36"}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = calibrationPoints(c.model, c.table, c.ratedVolt);
        // Fatal on a mismatch, because the lines below index into the list.
        ASSERT_EQ(static_cast<int>(points.size()), c.points);
        EXPECT_EQ(points[0], c.first);
        EXPECT_EQ(points[1], c.second);
        EXPECT_EQ(points.back(), c.last);
        ASSERT_TRUE(tableRows(c.model, c.table));
        EXPECT_EQ(tableRows(c.model, c.table)->cellCount(), c.cells);
        // After the first row only cell 1 is a point, one row after another.
        for (std::size_t i = 3; i + 1 < points.size(); ++i) {
            // The loop starts at index 3, past the points of the first row, and leaves out the
            // final point, because the 60 V voltage walk ends with a second point in row 95, at
            // cell 3.
            EXPECT_EQ(points[i].cell, 1);
            EXPECT_EQ(points[i].row, points[i - 1].row + 1);
        }
    }
}

// A text exists only for a cell that is a point. Cell 1 of row 59 would be 0.8 V and is skipped,
// cell 2 of row 70 lies between points, and row 84 is past the end of the 20 V table.
TEST(CalibrationPoints, WorkedPointsAndUnknownModels) {
    EXPECT_EQ(pointText(0, CalTable::Voltage, 70, 1, 20), "V9.6");
    EXPECT_EQ(pointText(1, CalTable::Current, 120, 1, 40), "C1.60");
    EXPECT_EQ(pointText(2, CalTable::Voltage, 95, 1, 60), "V59.4");
    // The final 60 V point takes its text from the rated voltage passed in, not from the cell's
    // place in the table.
    EXPECT_EQ(pointText(2, CalTable::Voltage, 95, 3, 60.5f), "V60.5");
    EXPECT_EQ(pointText(0, CalTable::Voltage, 59, 1, 20), std::nullopt) << "0.8 V is skipped";
    EXPECT_EQ(pointText(0, CalTable::Voltage, 70, 2, 20), std::nullopt);
    EXPECT_EQ(pointText(0, CalTable::Voltage, 84, 1, 20), std::nullopt);
    for (int model : {-1, 3}) {
        EXPECT_TRUE(calibrationPoints(model, CalTable::Voltage, 30).empty());
        EXPECT_FALSE(tableRows(model, CalTable::Current));
    }
    EXPECT_EQ(pointSetValue("V60"), 60.0);
    const auto ratedPoint = pointSetValue(*pointText(2, CalTable::Voltage, 95, 3, 60));
    ASSERT_TRUE(ratedPoint);
    // The set command counts in tenths of a volt. The linear rule would give 60.2 V for this cell,
    // or 602, which is above the rating.
    EXPECT_EQ(*protocol::toUnits(protocol::NumberField::SetVolts, *ratedPoint), 600)
        << "VOLT 600 at the 60 V point";
    EXPECT_EQ(pointSetValue("C1,60"), 1.6) << "a decimal comma reads as a point";
    EXPECT_EQ(pointSetValue("V"), std::nullopt);
}

// Every cell as its linear rule gives it.
TEST(CalibrationPoints, SetValuesFollowTheLinearRules) {
    // The 20 V table rises 0.2 V per cell and so 0.8 V per row: row 70 is twelve rows above a zero
    // at row 58, and 12 * 0.8 is 9.6. The tolerance absorbs binary rounding of such products.
    EXPECT_NEAR(cellSetValue(0, CalTable::Voltage, 70, 1), 9.6, 1e-9);
    // Model 2 steps 0.4 V per cell from 0.2 V at row 58, cell 1. Row 95, cell 3 is therefore 0.2 +
    // 37 * 1.6 + 2 * 0.4 = 60.2, although the point's text shows the rated voltage.
    EXPECT_NEAR(cellSetValue(2, CalTable::Voltage, 95, 3), 60.2, 1e-9);
    EXPECT_NEAR(cellSetValue(0, CalTable::Current, 141, 1), 9.92, 1e-9);
    EXPECT_NEAR(cellSetValue(1, CalTable::Current, 120, 1), 1.6, 1e-9);
}

struct ReadingCase {
    const char* name;
    CalTable table;
    // Four digits of hundredths of a volt, four digits of milliamperes, then the mode: 1 for
    // constant voltage, 0 for constant current. "096200001" reads 9.62 V, 0 A, constant voltage.
    const char* reply;
    double set;
    // Full voltage with no current means open terminals only at the first current reading; later
    // the same reply is just the wrong mode.
    bool firstCurrentReading;
    ReadingVerdict verdict;
    // Reading minus set value, so a negative error means the supply delivers too little.
    float error;
};

TEST(JudgeReading, VerdictsAndInclusiveBounds) {
    using V = ReadingVerdict;
    const CalTable volts = CalTable::Voltage;
    const CalTable amps = CalTable::Current;
    // The order of the checks shows in the cases. A wrong mode outranks a value inside the band,
    // and a reply cut before its mode digit is accepted when inside but gives ModeUnknown when
    // outside, since the cause is then open. A zero reading counts as none, except for currents
    // set below 0.1 A, where it is judged like other values.
    const ReadingCase cases[] = {
        {"inside", volts, "096200001,OK\r", 9.6, false, V::Inside, 0.02f},
        {"on the upper bound", volts, "097200001,OK\r", 9.6, false, V::Inside, 0.12f},
        {"just above it", volts, "097300001,OK\r", 9.6, false, V::Outside, 0.13f},
        {"on the lower bound", volts, "095500001,OK\r", 9.6, false, V::Inside, -0.05f},
        {"just below it", volts, "095400001,OK\r", 9.6, false, V::Outside, -0.06f},
        {"the worked reading", volts, "094000001,OK\r", 9.6, false, V::Outside, -0.2f},
        {"empty", volts, "", 9.6, false, V::NoReading, 0},
        {"two characters", volts, "OK", 9.6, false, V::NoReading, 0},
        {"a garbled digit", volts, "0:4000001,OK\r", 9.6, false, V::NoReading, 0},
        {"0 V at 1 V", volts, "000000011,OK\r", 1.0, false, V::NoReading, 0},
        {"constant current in the voltage walk", volts, "096001000,OK\r", 9.6, false, V::WrongMode,
         0},
        {"constant current inside the band too", volts, "096201000,OK\r", 9.6, false, V::WrongMode,
         0},
        {"cut before the mode, inside", volts, "09620000", 9.6, false, V::Inside, 0.02f},
        {"cut before the mode, outside", volts, "0940", 9.6, false, V::ModeUnknown, -0.2f},
        {"current inside", amps, "050016040,OK\r", 1.6, false, V::Inside, 0.004f},
        {"current on the upper bound", amps, "050016120,OK\r", 1.6, false, V::Inside, 0.012f},
        {"current above it", amps, "050016130,OK\r", 1.6, false, V::Outside, 0.013f},
        {"current on the lower bound", amps, "050015950,OK\r", 1.6, false, V::Inside, -0.005f},
        {"current below it", amps, "050015940,OK\r", 1.6, false, V::Outside, -0.006f},
        {"the worked current", amps, "050015800,OK\r", 1.6, false, V::Outside, -0.02f},
        {"current needs 8 characters", amps, "0500158", 1.6, false, V::NoReading, 0},
        {"current cut before the mode, outside", amps, "05001580", 1.6, false, V::ModeUnknown,
         -0.02f},
        {"constant voltage in the current walk", amps, "050048001,OK\r", 5.12, false, V::WrongMode,
         0},
        {"open terminals at the first reading", amps, "050000001,OK\r", 0.08, true,
         V::OpenTerminals, 0},
        {"open terminals at a later reading", amps, "050000001,OK\r", 0.16, false, V::WrongMode, 0},
        {"0 A at 4.5 V is no open circuit", amps, "045000001,OK\r", 0.16, true, V::WrongMode, 0},
        {"0 A at 0.16 A is no reading", amps, "000000000,OK\r", 0.16, false, V::NoReading, 0},
        {"shorted terminals read 0 V in constant current", volts, "000009500,OK\r", 1.0, false,
         V::WrongMode, 0},
        {"0 A below 0.1 A is a reading", amps, "000100000,OK\r", 0.08, true, V::Outside, -0.08f},
    };
    // The default limits apply: -0.05 to 0.12 V and -0.005 to 0.012 A, both ends included.
    const AcceptanceLimits limits;
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Judgement j = judgeReading(c.table, c.reply, c.set, limits, c.firstCurrentReading);
        EXPECT_EQ(j.verdict, c.verdict);
        // The other verdicts carry no meaningful error, so the 0 in their rows is only a filler.
        // ModeUnknown does carry one, because the value itself was read.
        if (c.verdict == V::Inside || c.verdict == V::Outside || c.verdict == V::ModeUnknown) {
            // Exact equality is intended: 9.72 - 9.6 must come out as the float nearest 0.12, or a
            // reading right on the bound could fall outside it.
            EXPECT_EQ(j.error, c.error);
        }
    }
}

struct CorrectionCase {
    const char* name;
    CalTable table;
    int model;
    double set;
    double reading;
    // Two digits in sign and magnitude form: the top bit is the sign and the other seven count
    // steps. "43" is 67 steps up, "<3" is 67 steps down.
    const char* oldCell;
    bool fine;
    const char* newCell;
};

// The corrections as cell texts, the worked examples first.
TEST(Corrections, CoarseFineAndClamped) {
    const CalTable volts = CalTable::Voltage;
    const CalTable amps = CalTable::Current;
    // In the first case the reading is 0.2 V low and the old offset is 0.05, so the new one is
    // 0.05 + 0.2 plus a bias of 0.02, which is 0.27 or 27 steps, "1;". From 0.60 the same sum
    // gives 0.82 and is held at 0.67. Fine mode ignores the size of the error and moves by single
    // counts, except that going up from a last digit of '>' skips the one ending in '?'.
    const CorrectionCase cases[] = {
        {"worked: 9.40 V from 0.05", volts, 0, 9.6, 9.40, "05", false, "1;"},
        {"worked: 9.40 V from 0.60 is held at 0.67", volts, 0, 9.6, 9.40, "3<", false, "43"},
        {"worked: 9.80 V from 0", volts, 0, 9.6, 9.80, "00", false, "92"},
        {"worked: 1.580 A on the 40 V model", amps, 1, 1.6, 1.580, "00", false, "0<"},
        {"held at -0.67 V", volts, 1, 9.6, 10.5, "00", false, "<3"},
        {"model 2 corrects a quarter, bias 0.005", volts, 2, 9.8, 9.40, "00", false, "0;"},
        {"model 0 current: a fifth, bias 0.0008", amps, 0, 1.6, 1.55, "00", false, "0;"},
        {"model 0 current held at 0.05 A", amps, 0, 1.6, 1.2, "00", false, "32"},
        {"model 1 current held at 0.067 A", amps, 1, 1.6, 1.2, "00", false, "43"},
        {"model 2 current held at -0.067 A", amps, 2, 1.6, 2.0, "00", false, "<3"},
        {"fine: one count up below the band", volts, 0, 9.6, 9.40, "05", true, "06"},
        {"fine: two counts up after '>'", volts, 0, 9.6, 9.40, "0>", true, "10"},
        {"fine: one count down above the band", volts, 0, 9.6, 9.80, "0>", true, "0="},
        {"fine current: one count up", amps, 1, 1.6, 1.58, "05", true, "06"},
        {"fine current: two counts up after '>'", amps, 1, 1.6, 1.58, "1>", true, "20"},
        {"fine current: one count down", amps, 1, 1.6, 1.62, "00", true, "81"},
    };
    const AcceptanceLimits limits;
    for (const CorrectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool voltage = c.table == volts;
        // One count is 0.01 V or 0.001 A, so the same text "43" means 0.67 V in one table and
        // 0.067 A in the other.
        const CellScale scale = voltage ? CellScale::Volts : CellScale::Amperes;
        // The reading in the walk's regulation mode.
        const std::string reply =
            voltage ? QString::asprintf("%04d00001,OK\r", qRound(c.reading * 100)).toStdString()
                    : QString::asprintf("0500%04d0,OK\r", qRound(c.reading * 1000)).toStdString();
        // Going through the reply text gives the correction the same rounded reading and error as
        // a real reply would: 9.40 V becomes "094000001" and 1.580 A becomes "050015800".
        const Judgement j = judgeReading(c.table, reply, c.set, limits);
        // A case whose reading lay inside the band would test nothing, since a correction belongs
        // to an outside reading.
        ASSERT_EQ(j.verdict, ReadingVerdict::Outside);
        CorrectionInput in;
        in.model = c.model;
        in.set = c.set;
        in.reading = j.reading;
        in.error = j.error;
        in.old = *DecodeOffset(QString::fromLatin1(c.oldCell), scale);
        // The text goes in beside the decoded number because the fine step depends on the last
        // digit as written.
        in.oldText = QString::fromLatin1(c.oldCell);
        in.fine = c.fine;
        in.lowerLimit = voltage ? limits.VLimitInDn : limits.CLimitInDn;
        // Filled in for voltage cases too, but it does not bound them: model 0 reaches 0.67 V
        // although its current is held at 0.05 A.
        in.clamp = currentClamp(c.model);
        const float n = voltage ? voltageCorrection(in) : currentCorrection(in);
        // Comparing texts includes the rounding to whole counts. Model 2's 0.4 V shortfall gives
        // 0.4 / 4 + 0.005 = 0.105 V, which is stored as 11 counts, "0;".
        EXPECT_EQ(EncodeOffset(n, scale), QString::fromLatin1(c.newCell)) << n;
    }
}

} // namespace
