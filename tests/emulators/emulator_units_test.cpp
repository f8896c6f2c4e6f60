// Pure units of the emulator: calibration-cell ladders, display texts, option notations.
#include "emulators/calibration_table.h"
#include "emulators/device_hex.h"
#include "emulators/fault_plan.h"
#include "emulators/seven_segment.h"
#include "emulators/supply_config.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace emulators;

namespace {

// One set value and the cell that must serve it. The value is in volts or amps, depending on the
// table.
struct CellCase {
    SupplyKind kind;
    CalTable table;
    // Cells are evenly spaced and the nearest one wins. For the 20 V model's voltage they lie 0.2
    // V apart from 0.8 V at row 59, cell 1: 9.6 V is (9.6 - 0.8) / 0.2 = 44 cells on, 11 whole
    // rows, so row 70, cell 1. For the 60 V model's current they lie 0.04 A apart from zero at row
    // 110: 3.30 A is 82.5 cells, rounded up to 83, which is 20 rows and 3 cells, so row 130, cell
    // 4.
    double setValue;
    int row;
    // Counts from 1 to 4 within the row.
    int cell;
};

// The calibration points of the recalibration walks (first, last and turning points), and
// values beyond the tables, which use the first or last cell.
const CellCase kCellCases[] = {
    {SupplyKind::Model20V10A, CalTable::Voltage, 1.0, 59, 2},
    {SupplyKind::Model20V10A, CalTable::Voltage, 1.4, 59, 4},
    {SupplyKind::Model20V10A, CalTable::Voltage, 1.6, 60, 1},
    {SupplyKind::Model20V10A, CalTable::Voltage, 9.6, 70, 1},
    {SupplyKind::Model20V10A, CalTable::Voltage, 20.0, 83, 1},
    {SupplyKind::Model20V10A, CalTable::Voltage, 0.1, 59, 1},
    {SupplyKind::Model20V10A, CalTable::Voltage, 25.0, 83, 4},
    {SupplyKind::Model40V5A, CalTable::Voltage, 1.2, 59, 3},
    {SupplyKind::Model40V5A, CalTable::Voltage, 40.0, 108, 1},
    {SupplyKind::Model60V3A3, CalTable::Voltage, 1.0, 58, 3},
    {SupplyKind::Model60V3A3, CalTable::Voltage, 1.4, 58, 4},
    {SupplyKind::Model60V3A3, CalTable::Voltage, 1.8, 59, 1},
    {SupplyKind::Model60V3A3, CalTable::Voltage, 59.4, 95, 1},
    {SupplyKind::Model60V3A3, CalTable::Voltage, 60.0, 95, 3}, // the rated-voltage point
    {SupplyKind::Model20V10A, CalTable::Current, 0.08, 110, 2},
    {SupplyKind::Model20V10A, CalTable::Current, 0.32, 111, 1},
    {SupplyKind::Model20V10A, CalTable::Current, 9.92, 141, 1},
    {SupplyKind::Model40V5A, CalTable::Current, 0.04, 110, 2},
    {SupplyKind::Model40V5A, CalTable::Current, 1.60, 120, 1},
    {SupplyKind::Model40V5A, CalTable::Current, 4.96, 141, 1},
    {SupplyKind::Model60V3A3, CalTable::Current, 0.12, 110, 4},
    {SupplyKind::Model60V3A3, CalTable::Current, 3.36, 131, 1},
    {SupplyKind::Model60V3A3, CalTable::Current, 3.30, 130, 4}, // half-way goes up
};

TEST(CalibrationCells, SetValuesFindTheCellsOfTheirRows) {
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << static_cast<int>(c.kind) << " value " << c.setValue);
        const auto cell = cellForSetValue(c.kind, c.table, c.setValue);
        // The result is optional and is dereferenced next, so an empty one has to stop the test
        // here.
        ASSERT_TRUE(cell);
        EXPECT_EQ(*cell, (CellRef{c.row, c.cell}));
    }
    // A model that is not known has no table, so the answer is empty and not the nearest cell of
    // some other model.
    EXPECT_FALSE(cellForSetValue(SupplyKind::Unknown, CalTable::Voltage, 10.0));
}

// Checks that the two directions are inverse to each other. The six tables have 199 rows, so 796
// cells are turned into their set value and back; an offset by one cell or a wrong rounding
// anywhere shows up with its row and cell.
TEST(CalibrationCells, EveryCellServesItsOwnSetValue) {
    const struct {
        SupplyKind kind;
        CalTable table;
        int first, last;
    } tables[] = {{SupplyKind::Model20V10A, CalTable::Voltage, 59, 83},
                  {SupplyKind::Model40V5A, CalTable::Voltage, 59, 108},
                  {SupplyKind::Model60V3A3, CalTable::Voltage, 58, 95},
                  {SupplyKind::Model20V10A, CalTable::Current, 110, 141},
                  {SupplyKind::Model40V5A, CalTable::Current, 110, 141},
                  {SupplyKind::Model60V3A3, CalTable::Current, 110, 131}};
    for (const auto& t : tables)
        for (int row = t.first; row <= t.last; ++row)
            for (int cell = 1; cell <= 4; ++cell) {
                const CellRef ref{row, cell};
                EXPECT_EQ(cellForSetValue(t.kind, t.table, setValueOfCell(t.kind, t.table, ref)),
                          ref)
                    << "row " << row << " cell " << cell;
            }
}

TEST(CalibrationCells, ModelsFollowTheWholeVoltsOfTheRating) {
    EXPECT_EQ(kindForRating(20.0), SupplyKind::Model20V10A);
    // The fraction is dropped before the model is chosen, so 20.5 counts as 20. A rating that
    // matches none of the three, such as 30, gives Unknown.
    EXPECT_EQ(kindForRating(20.5), SupplyKind::Model20V10A);
    EXPECT_EQ(kindForRating(40.0), SupplyKind::Model40V5A);
    EXPECT_EQ(kindForRating(60.0), SupplyKind::Model60V3A3);
    EXPECT_EQ(kindForRating(30.0), SupplyKind::Unknown);
}

TEST(FrontPanelDigits, NumbersBecomeDisplayTextsAndSegmentBytes) {
    // places counts digits without the point, and decimals is the most that may follow it. When
    // the number does not fit, decimals give way: 123.4 with two decimals would need five digits
    // and becomes "123.4", and 10.0 with three becomes "10.00". Shorter numbers get a space in
    // front, and a negative one shows as zero.
    const struct {
        double value;
        int places, decimals;
        const char* text;
    } texts[] = {{5.0, 4, 2, " 5.00"},   {12.34, 4, 2, "12.34"}, {0.0, 4, 2, " 0.00"},
                 {1.234, 4, 3, "1.234"}, {10.0, 4, 3, "10.00"},  {123.4, 4, 2, "123.4"},
                 {5.0, 3, 1, " 5.0"},    {60.0, 3, 1, "60.0"},   {1.5, 3, 2, "1.50"},
                 {-1.0, 3, 1, " 0.0"}};
    for (const auto& t : texts)
        EXPECT_EQ(displayText(t.value, t.places, t.decimals), t.text) << t.value;
    // Here no decimals are given and as many are used as the four digits leave room for: 15.129 is
    // rounded to two, zero gets three, and 1234 has none and no point.
    EXPECT_EQ(autoRangedText(15.129, 4), "15.13");
    EXPECT_EQ(autoRangedText(0.0, 4), "0.000");
    EXPECT_EQ(autoRangedText(1234.0, 4), "1234");

    using Bytes = std::vector<std::uint8_t>;
    // The point takes no byte of its own but adds 0x80 to the digit before it: "5" is 0x6D and
    // "5." is 0xED. A space is 0x00, and a text shorter than the display is moved to the right.
    EXPECT_EQ(displayBytes("12.34", 4), (Bytes{0x06, 0xDB, 0x4F, 0x66}));
    EXPECT_EQ(displayBytes(" 5.00", 4), (Bytes{0x00, 0xED, 0x3F, 0x3F}));
    EXPECT_EQ(displayBytes("5", 2), (Bytes{0x00, 0x6D}));
    EXPECT_EQ(displayBytes("Sh", 2), (Bytes{0x6D, 0x74}));
    EXPECT_EQ(segmentText({0x3F, 0xDB, 0x00}), "3?=;00");
}

TEST(DeviceHexCode, NibblesAboveNineUseTheCharactersAfterNine) {
    // Each nibble becomes the character that many places after '0', so there are no letters: 15
    // gives '?' and 13 gives '='. Thus 221, which is 0xDD, reads "==".
    EXPECT_EQ(toDeviceHex(0x3F), "3?");
    EXPECT_EQ(toDeviceHex(0xD0), "=0");
    EXPECT_EQ(toDeviceHex(221), "==");
    EXPECT_EQ(fromDeviceHex("5;"), 0x5B);
    EXPECT_EQ(fromDeviceHex(">0"), 0xE0);
    // '@' comes right after '?' and would be a nibble of 16, so it is refused. A single character
    // is refused too, since a byte takes two.
    EXPECT_FALSE(fromDeviceHex("@0"));
    EXPECT_FALSE(fromDeviceHex("0"));
}

TEST(FaultNotation, ItemsReadAndWriteBack) {
    const char* notations[] = {"silence",
                               "truncate=5",
                               "okshift=-2",
                               "extra=XY",
                               "dup",
                               "late=250",
                               "hold,only=GETD,times=1",
                               "split=4/16",
                               "split=4/16+6/20",
                               "flags=:",
                               "sep=9",
                               "unused=0",
                               "silence,only=GETD+GPAL,times=2",
                               "put=2::",
                               "put=9:A#B",
                               "silence,only=SEEP,after=3,times=1"};
    // Parsing and describing again must give the same text, so a field that is dropped or
    // reordered on either way is caught. The notations therefore have to be written in the form
    // that describe produces.
    for (const char* notation : notations)
        EXPECT_EQ(describe(parseFaultPlan(notation)), notation);
    // These two items may stand without a value and then take a default, unlike late, put, split
    // and after, which are refused below when bare.
    EXPECT_EQ(parseFaultPlan("extra").trailing, "##");
    EXPECT_EQ(parseFaultPlan("okshift").okShift, 1);
    EXPECT_TRUE(parseFaultPlan("none").empty());
    // Places in any order read as a list in the order of the reply.
    EXPECT_EQ(describe(parseFaultPlan("split=6/20+4/16")), "split=4/16+6/20");
    // Places in a reply count from 1, so put=0 is refused. Numbers are plain digits, which rules
    // out 1e3, and a split needs both its place and its delay in each part.
    for (const char* bad :
         {"late", "flags=ab", "truncate=x", "bogus", "late=1e3", "put=0:A", "put=3",
          "put=3:", "put=:A", "after", "split", "split=4", "split=4/", "split=a/3", "split=4/16+6"})
        EXPECT_THROW(parseFaultPlan(bad), std::invalid_argument) << bad;
}

TEST(FaultNotation, ReplyTextsAreDisturbedAsPlanned) {
    // Ten characters, with K at place 9 and the CR at place 10. So put=9:XYZ overwrites K and CR
    // and adds one character, while put=30 finds no such place and adds its text directly at the
    // end, without filling the gap.
    const std::string reply = "400500,OK\r";
    const struct {
        const char* notation;
        const char* expected;
    } cases[] = {{"truncate=4", "4005"},
                 {"okshift=1", "400500,,OK\r"},
                 {"okshift=-1", "400500OK\r"},
                 {"extra=XY", "400500,OK\rXY"},
                 {"dup", "400500,OK\r400500,OK\r"},
                 {"okshift=1,sep=;", "400500,;OK\r"},
                 {"put=2::", "4:0500,OK\r"},
                 {"put=9:XYZ", "400500,OXYZ"}, // past the end: the reply grows
                 {"put=30:!", "400500,OK\r!"},
                 {"put=1:??,truncate=3", "??0"}};
    for (const auto& c : cases)
        EXPECT_EQ(disturbReply(parseFaultPlan(c.notation), reply), c.expected) << c.notation;
}

TEST(SupplyNotation, AddressRatingAndSettings) {
    const SupplyConfig c = parseSupplyConfig(
        "13:40V/5A,v=12.3,i=1.5,uvl=41,out=on,lock=off,load=short,verr=-0.2/0.01,iread=0.003,"
        "vgain=0.02,serial=AB12");
    EXPECT_EQ(c.address, 13);
    EXPECT_DOUBLE_EQ(c.ratedVolts, 40.0);
    EXPECT_DOUBLE_EQ(c.ratedAmps, 5.0);
    EXPECT_EQ(c.settings.setVolts, 12.3);
    EXPECT_EQ(c.settings.uvl, 41.0);
    EXPECT_EQ(c.settings.outputOn, true);
    EXPECT_EQ(c.settings.locked, false);
    EXPECT_EQ(c.settings.loadOhms, 0.0);
    // Of the two numbers in verr the first is the offset and the second the slope. A single
    // number, as in iread=0.003, is the offset.
    EXPECT_DOUBLE_EQ(c.settings.voltOutputError->offset, -0.2);
    EXPECT_DOUBLE_EQ(c.settings.voltOutputError->slope, 0.01);
    EXPECT_DOUBLE_EQ(c.settings.ampReadError->offset, 0.003);
    EXPECT_EQ(c.settings.voltsPerCount, 0.02);
    EXPECT_EQ(c.settings.serialNumber, "AB12");
    // Open terminals are held as an infinite resistance and shorted ones as 0 ohms, so a load is
    // one number in either case.
    EXPECT_TRUE(std::isinf(*parseSupplyConfig("05:60V/3.3A,load=open").settings.loadOhms));
    // This parser takes the settings alone, without address and rating. In cells the voltage count
    // comes first and the current count second.
    const SupplySettings bench = parseSupplySettings("load=shunt,cells=-30/20,gmax10=100");
    EXPECT_EQ(bench.loadOhms, kShuntOhms);
    EXPECT_EQ(bench.voltCellCounts, -30);
    EXPECT_EQ(bench.ampCellCounts, 20);
    EXPECT_EQ(bench.tenAmpRating, TenAmpRating::ThreeDigits);
    EXPECT_EQ(parseSupplySettings("gmax10=1000").tenAmpRating, TenAmpRating::FourDigits);
    // The address may be written with a single digit.
    EXPECT_DOUBLE_EQ(parseSupplyConfig("5:60V/3.3A").ratedAmps, 3.3);

    // Each text breaks one rule: the address is a number below 32, the rating needs both units and
    // volts above zero, a load is not negative, switches are on or off, and cells takes two whole
    // numbers, of which 128 is already too large.
    for (const char* bad : {"32:20V/10A", "05", "05:20V10A", "05:20/10A", "05:0V/1A",
                            "05:20V/10A,bogus=1", "05:20V/10A,load=-1", "05:20V/10A,out=yes",
                            "05:20V/10A,v=abc", "xx:20V/10A", "05:20V/10A,cells=128/0",
                            "05:20V/10A,cells=1.5/0", "05:20V/10A,cells=5", "05:20V/10A,gmax10=10"})
        EXPECT_THROW(parseSupplyConfig(bad), std::invalid_argument) << bad;
}

} // namespace
