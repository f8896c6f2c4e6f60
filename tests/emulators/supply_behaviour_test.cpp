// What the emulated supplies do: regulation into their load, limits, front panel, EEPROM
// rows, calibration cells and the programs that run in real time.
#include "emulators/device_hex.h"
#include "line_test_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <set>

using emulators::kOpenCircuit;
using emulators::toDeviceHex;
using test_support::EmulatedBus;
using namespace std::chrono_literals;

namespace {

std::string addr(int address) {
    return toDeviceHex(static_cast<std::uint8_t>(address));
}

// Sends a frame to the supply at `address` and returns its reply.
std::string ask(RawLine& client, const std::string& word, int address,
                const std::string& parameter = {}, std::size_t awaited = 3) {
    return client.exchange(word + addr(address) + parameter, awaited, 2s).text;
}

TEST(SupplyRegulation, ConstantVoltageOrCurrentIntoTheLoad) {
    EmulatedBus line({"13:40V/5A,out=on"}, unpaced());
    RawLine client(line.portPath());
    const struct {
        double load;
        const char* volts;
        const char* amps;
        const char* output;
        const char* getd;
    } cases[] = {
        {kOpenCircuit, "123", "150", "0", "123000001,OK\r"},
        {0.0, "123", "150", "0", "000015000,OK\r"}, // short circuit: current, about 0 V
        {10.0, "123", "150", "0", "123012301,OK\r"},
        {5.0, "123", "100", "0", "050010000,OK\r"},  // 12.3 V would drive 2.46 A: CC
        {10.0, "123", "150", "1", "000000001,OK\r"}, // output off
        {kOpenCircuit, "050", "100", "0", "050000001,OK\r"},
        // The bench's current shunt: constant current at a few millivolts.
        {emulators::kShuntOhms, "050", "150", "0", "000015000,OK\r"},
        {emulators::kShuntOhms, "050", "525", "0", "000152500,OK\r"},
        // A resistive short holds the current only while the set voltage can drive it.
        {1.0, "050", "400", "0", "040040000,OK\r"},
        {1.0, "050", "525", "0", "050050001,OK\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.volts) + " " + c.amps + " load " + std::to_string(c.load));
        line.supply(13).setLoad(c.load);
        ASSERT_EQ(ask(client, "VOLT", 13, c.volts), "OK\r");
        ASSERT_EQ(ask(client, "CURR", 13, c.amps), "OK\r");
        ASSERT_EQ(ask(client, "SOUT", 13, c.output), "OK\r");
        EXPECT_EQ(ask(client, "GETD", 13, "", 13), c.getd);
    }
}

TEST(SupplyRegulation, SetValuesStayWithinRatingAndVoltageLimit) {
    EmulatedBus line({"13:40V/5A"}, unpaced());
    RawLine client(line.portPath());
    const struct {
        const char* word;
        const char* parameter;
        const char* gets;
        const char* govp;
    } steps[] = {
        // Set values go up to 105 % of the rating (and the voltage up to the limit).
        {"VOLT", "450", "420000,OK\r", "420,OK\r"},  {"CURR", "999", "420525,OK\r", "420,OK\r"},
        {"SOVP", "300", "300525,OK\r", "300,OK\r"}, // a lower limit pulls the set value down
        {"VOLT", "350", "300525,OK\r", "300,OK\r"},  {"SOVP", "410", "300525,OK\r", "410,OK\r"},
        {"VOLT", "0405", "405525,OK\r", "410,OK\r"}, // four digits are taken as well
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.word) + s.parameter);
        ASSERT_EQ(ask(client, s.word, 13, s.parameter), "OK\r");
        EXPECT_EQ(ask(client, "GETS", 13, "", 10), s.gets);
        EXPECT_EQ(ask(client, "GOVP", 13, "", 6), s.govp);
    }
}

TEST(SupplyFrontPanel, DisplaysAndLampsFollowTheSupply) {
    EmulatedBus line(
        {"13:40V/5A,v=12.3,i=1.5,load=10,out=on", "00:20V/10A,v=5,i=1.5,load=short,out=on"},
        unpaced());
    RawLine client(line.portPath());
    auto panel = [&](int address) { return ask(client, "GPAL", address, "", 72); };

    std::string p = panel(13);
    ASSERT_EQ(p.size(), 72u);
    EXPECT_EQ(panelDigits(chars(p, 1, 8)), "12.30");
    EXPECT_EQ(panelDigits(chars(p, 10, 17)), "1.230");
    EXPECT_EQ(panelDigits(chars(p, 19, 26)), "15.13"); // power while no program runs
    EXPECT_EQ(panelDigits(chars(p, 40, 45)), "12.3");
    EXPECT_EQ(panelDigits(chars(p, 49, 54)), "1.50");
    EXPECT_EQ(chars(p, 36, 36), "1"); // program timer dark
    EXPECT_EQ(chars(p, 46, 46), "1"); // constant voltage
    EXPECT_EQ(chars(p, 63, 63), "1"); // local
    EXPECT_EQ(chars(p, 66, 66), "0"); // output on

    ask(client, "SESS", 13);
    ask(client, "SOUT", 13, "1");
    p = panel(13);
    EXPECT_EQ(chars(p, 63, 63), "0");
    EXPECT_EQ(chars(p, 66, 66), "1");
    EXPECT_EQ(panelDigits(chars(p, 1, 8)), "0.00");
    ask(client, "ENDS", 13);
    EXPECT_EQ(chars(panel(13), 63, 63), "1");

    // A 10 A supply in a short circuit: two decimals of amperes, constant-current lamp lit.
    p = panel(0);
    EXPECT_EQ(panelDigits(chars(p, 1, 8)), "0.00");
    EXPECT_EQ(panelDigits(chars(p, 10, 17)), "1.50");
    EXPECT_EQ(panelDigits(chars(p, 40, 45)), "5.0");
    EXPECT_EQ(panelDigits(chars(p, 49, 54)), "1.5");
    EXPECT_EQ(chars(p, 46, 46), "0");
    EXPECT_EQ(line.supply(0).frontPanelReply(), p);
}

TEST(SupplyFrontPanel, MessagesAndTheShiftIndication) {
    EmulatedBus line({"13:40V/5A,v=12.3,out=on"}, unpaced());
    RawLine client(line.portPath());
    line.supply(13).setVoltageDisplayText("232");
    line.supply(13).setShiftShown(true);
    const std::string p = ask(client, "GPAL", 13, "", 72);
    EXPECT_EQ(panelDigits(chars(p, 1, 8)), "232");
    EXPECT_EQ(chars(p, 36, 36), "0");
    EXPECT_EQ(panelDigits(chars(p, 28, 31)), "5"); // "Sh": only the S reads as a digit
    EXPECT_EQ(panelDigits(chars(p, 32, 35)), "");  // "ft"
    line.supply(13).setVoltageDisplayText(std::nullopt);
    line.supply(13).setShiftShown(false);
    const std::string q = ask(client, "GPAL", 13, "", 72);
    EXPECT_EQ(panelDigits(chars(q, 1, 8)), "12.30");
    EXPECT_EQ(chars(q, 36, 36), "1");
}

TEST(SupplyEeprom, PowerOnOutputIsStoredOppositeToThePowwParameter) {
    EmulatedBus line({"00:20V/10A"}, unpaced());
    RawLine client(line.portPath());
    EXPECT_EQ(chars(ask(client, "GEEP", 0, "004", 12), 5, 6), "00");
    const struct {
        const char* poww;
        const char* stored;
    } cases[] = {{"0", "01"}, {"1", "00"}, {"0", "01"}};
    for (const auto& c : cases) {
        ASSERT_EQ(ask(client, "POWW", 0, c.poww), "OK\r");
        const std::string row = ask(client, "GEEP", 0, "004", 12);
        EXPECT_EQ(chars(row, 5, 6), c.stored) << "POWW " << c.poww;
        EXPECT_EQ(chars(row, 1, 4) + chars(row, 7, 8), "000000");
    }
}

TEST(SupplyEeprom, BaseDataAndSerialRowsOfEachModel) {
    EmulatedBus line({"00:20V/10A,serial=ABC123", "13:40V/5A", "05:60V/3.3A"}, unpaced());
    RawLine client(line.portPath());
    const struct {
        int address;
        const char* row;
        const char* bytes;
    } cases[] = {{0, "001", "3214?:04"},  {0, "003", "00<903>7"}, {13, "001", "640:7=08"},
                 {13, "003", "019201?6"}, {5, "001", "<8057=08"}, {5, "005", "????0202"},
                 {0, "156", "41424331"},  {0, "157", "32330000"}, {0, "158", "00000000"},
                 {5, "006", "00000000"},  {5, "070", "00000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(chars(ask(client, "GEEP", c.address, c.row, 12), 1, 8), c.bytes)
            << c.address << " row " << c.row;
    EXPECT_EQ(line.supply(0).eeprom().serialNumber(), "ABC123");
}

TEST(SupplyRating, TenAmpsTravelInEitherGmaxForm) {
    EmulatedBus line({"00:20V/10A,gmax10=100", "13:40V/5A,gmax10=100"}, unpaced());
    RawLine client(line.portPath());
    EXPECT_EQ(ask(client, "GMAX", 0, "", 10), "200100,OK\r");
    EXPECT_EQ(ask(client, "GMAX", 13, "", 10), "400500,OK\r"); // below 10 A nothing changes
    line.supply(0).apply(emulators::parseSupplySettings("gmax10=1000"));
    EXPECT_EQ(ask(client, "GMAX", 0, "", 10), "2001000OK\r");
}

TEST(SupplyCalibration, LostCalibrationSetsEveryCellOfTheModelsTables) {
    const struct {
        const char* supply;
        int voltFirst, voltLast, ampFirst, ampLast;
    } cases[] = {{"00:20V/10A,cells=-30/20", 59, 83, 110, 141},
                 {"00:40V/5A,cells=-30/20", 59, 108, 110, 141},
                 {"00:60V/3.3A,cells=-30/20", 58, 95, 110, 131}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply);
        EmulatedBus line({c.supply}, unpaced());
        const emulators::EepromImage image = line.supply(0).eeprom();
        for (int row = 8; row < emulators::EepromImage::kFirstSerialRow; ++row) {
            const bool volts = row >= c.voltFirst && row <= c.voltLast;
            const bool amps = row >= c.ampFirst && row <= c.ampLast;
            EXPECT_EQ(image.rowText(row), volts  ? "9>9>9>9>"
                                          : amps ? "14141414"
                                                 : "00000000")
                << "row " << row;
        }
    }

    // The cells act on the output at once, and again when they are set while it runs.
    EmulatedBus line({"00:20V/10A,out=on,load=shunt,v=5,i=1.6,cells=-30/20"}, unpaced());
    RawLine client(line.portPath());
    EXPECT_EQ(ask(client, "GETD", 0, "", 13), "000017000,OK\r"); // 1.6 A + 20 x 0.005 A
    line.supply(0).setLoad(kOpenCircuit);
    EXPECT_EQ(ask(client, "GETD", 0, "", 13), "047000001,OK\r"); // 5 V - 30 x 0.01 V
    line.supply(0).apply(emulators::parseSupplySettings("cells=0/0"));
    EXPECT_EQ(ask(client, "GETD", 0, "", 13), "050000001,OK\r");
}

TEST(SupplyCalibration, ACellWrittenBySeepTakesEffectAtTheNextSetValue) {
    const struct {
        const char* supply;
        int address;
        const char* set;   // the set command and parameter
        const char* seep;  // row and bytes
        std::size_t first; // GETD field: 1 volts, 5 amperes
        const char* before;
        const char* after;
    } cases[] = {
        // 27 counts of 0.01 V on the 20 V model
        {"00:20V/10A,out=on", 0, "VOLT096", "0701;1;1;1;", 1, "0960", "0987"},
        // 12 counts of 0.002 A on the 40 V model, terminals shorted
        {"13:40V/5A,out=on,load=short,v=5", 13, "CURR160", "1200<0<0<0<", 5, "1600", "1624"},
        // 5 counts of 0.04 V on the 60 V model, and the same counts negative
        {"05:60V/3.3A,out=on", 5, "VOLT098", "06405050505", 1, "0980", "1000"},
        {"05:60V/3.3A,out=on", 5, "VOLT098", "06485858585", 1, "0980", "0960"},
        // 10 counts of 0.005 A on the 20 V model
        {"00:20V/10A,out=on,load=short,v=5", 0, "CURR032", "1110:0:0:0:", 5, "0320", "0370"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.supply) + " " + c.seep);
        EmulatedBus line({c.supply}, unpaced());
        RawLine client(line.portPath());
        const std::string word = std::string(c.set).substr(0, 4);
        const std::string value = std::string(c.set).substr(4);
        auto reading = [&] {
            return chars(ask(client, "GETD", c.address, "", 13), c.first, c.first + 3);
        };
        ASSERT_EQ(ask(client, word, c.address, value), "OK\r");
        EXPECT_EQ(reading(), c.before);
        ASSERT_EQ(ask(client, "SEEP", c.address, c.seep), "OK\r");
        EXPECT_EQ(reading(), c.before) << "a written cell waits for the next set value";
        ASSERT_EQ(ask(client, word, c.address, value), "OK\r");
        EXPECT_EQ(reading(), c.after);
    }
}

// One coarse correction pass of the recalibration program, written out: a supply with a
// smooth error must land inside the acceptance band after it, which holds only when one
// count moves the reading by the gain that the program's factor assumes.
TEST(SupplyCalibration, OneCoarseCorrectionBringsTheReadingIntoTheBand) {
    const struct {
        const char* supply;
        bool voltage;
        double setPoint;
        double factor; // the program's F
        double clamp;  // largest correction, V or A
    } cases[] = {
        {"00:20V/10A,out=on,verr=-0.25/0.01", true, 9.6, 1.0, 0.67},
        {"00:40V/5A,out=on,verr=0.3/0.01", true, 30.4, 1.0, 0.67},
        {"00:60V/3.3A,out=on,verr=-0.25/0.01", true, 9.8, 0.25, 0.67},
        {"00:60V/3.3A,out=on,verr=0.5/0.002", true, 60.0, 0.25, 0.67},
        {"00:20V/10A,out=on,load=short,v=5,ierr=-0.03/0.002", false, 0.32, 0.2, 0.05},
        {"00:40V/5A,out=on,load=short,v=5,ierr=0.02/0.01", false, 1.60, 0.5, 0.067},
        {"00:60V/3.3A,out=on,load=short,v=5,ierr=-0.02/-0.005", false, 3.36, 0.5, 0.067},
        // A supply whose cells have lost their calibration: the correction starts from the
        // cell's old value.
        {"00:20V/10A,out=on,cells=-40/0", true, 9.6, 1.0, 0.67},
        {"00:60V/3.3A,out=on,cells=35/0", true, 30.2, 0.25, 0.67},
        {"00:20V/10A,out=on,load=shunt,v=5,cells=0/-25", false, 4.8, 0.2, 0.05},
        {"00:40V/5A,out=on,load=shunt,v=5,cells=0/30", false, 0.16, 0.5, 0.067},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply);
        EmulatedBus line({c.supply}, unpaced());
        RawLine client(line.portPath());
        const double scale = c.voltage ? 100 : 1000; // counts per volt / ampere in a cell
        const std::string word = c.voltage ? "VOLT" : "CURR";
        auto set = [&](double value) {
            const long units = std::lround(value * (c.voltage ? 10 : 100));
            return ask(client, word, 0, emulators::zeroPadded(units, 3));
        };
        auto read = [&] {
            const std::string r = ask(client, "GETD", 0, "", 13);
            return c.voltage ? std::stoi(chars(r, 1, 4)) / 100.0
                             : std::stoi(chars(r, 5, 8)) / 1000.0;
        };
        const auto cell = emulators::cellForSetValue(
            line.supply(0).kind(),
            c.voltage ? emulators::CalTable::Voltage : emulators::CalTable::Current, c.setPoint);
        ASSERT_TRUE(cell);
        set(c.setPoint);
        const double before = read() - c.setPoint;
        ASSERT_FALSE(c.voltage ? (before >= -0.05 && before <= 0.12)
                               : (before >= -0.005 && before <= 0.012))
            << "the error should start outside the band: " << before;

        const double bias = c.voltage ? 0.02 : 0.004;
        const double old = line.supply(0).eeprom().cellCounts(*cell) / scale;
        double n = c.factor * -before + old + bias * c.factor;
        n = std::clamp(std::round(n * scale) / scale, -c.clamp, c.clamp);
        const long counts = std::lround(n * scale);
        const auto byte = static_cast<std::uint8_t>(counts < 0 ? 0x80 | -counts : counts);
        ASSERT_EQ(ask(client, "SEEP", 0,
                      emulators::zeroPadded(cell->row, 3) + toDeviceHex(byte) + toDeviceHex(byte) +
                          toDeviceHex(byte) + toDeviceHex(byte)),
                  "OK\r");
        set(c.setPoint - (c.voltage ? 0.1 : 0.01));
        set(c.setPoint);
        const double after = read() - c.setPoint;
        if (c.voltage) {
            EXPECT_GE(after, -0.05 - 1e-9);
            EXPECT_LE(after, 0.12 + 1e-9);
        } else {
            EXPECT_GE(after, -0.005 - 1e-9);
            EXPECT_LE(after, 0.012 + 1e-9);
        }
    }
}

TEST(SupplyCalibration, TrueOutputIsKeptApartFromTheReading) {
    EmulatedBus line({"00:20V/10A,out=on,v=10,i=2,vread=0.1/0,iread=0.01/0"}, unpaced());
    RawLine client(line.portPath());
    EXPECT_EQ(ask(client, "GETD", 0, "", 13), "101000001,OK\r"); // open: no current read
    EXPECT_DOUBLE_EQ(line.supply(0).trueOutput().volts, 10.0);
    line.supply(0).setLoad(0.0);
    EXPECT_EQ(ask(client, "GETD", 0, "", 13), "000020100,OK\r"); // short: no voltage read
    const auto truth = line.supply(0).trueOutput();
    EXPECT_DOUBLE_EQ(truth.amps, 2.0);
    EXPECT_TRUE(truth.constantCurrent);
    EXPECT_DOUBLE_EQ(line.supply(0).reported().amps, 2.01);
}

TEST(SupplyPrograms, PresetsAndProgramStepsAreStoredAndRecalled) {
    EmulatedBus line({"13:40V/5A"}, unpaced());
    RawLine client(line.portPath());
    ASSERT_EQ(ask(client, "PROM", 13, "3123150"), "OK\r");
    EXPECT_EQ(chars(ask(client, "GETM", 13, "", 66), 15, 20), "123150");
    ASSERT_EQ(ask(client, "RUNM", 13, "3"), "OK\r");
    EXPECT_EQ(ask(client, "GETS", 13, "", 10), "123150,OK\r");
    ASSERT_EQ(ask(client, "PROP", 13, "191201500230"), "OK\r");
    EXPECT_EQ(line.supply(13).program()[19], (emulators::ProgramStep{120, 150, 2, 30}));
}

TEST(SupplyPrograms, RunpStepsThroughTheProgramInRealTime) {
    EmulatedBus line({"13:40V/5A,out=on"}, unpaced());
    RawLine client(line.portPath());
    for (const char* step : {"000501000001", "010701000001", "020000000000"})
        ASSERT_EQ(ask(client, "PROP", 13, step), "OK\r");
    line.clearTraffic();
    ASSERT_EQ(ask(client, "RUNP", 13, "0002"), "OK\r");

    // Follow the front panel until the program timer goes dark.
    ASSERT_TRUE(eventually(
        [&] {
            const std::string p = ask(client, "GPAL", 13, "", 72);
            return p.size() == 72 && chars(p, 36, 36) != "0";
        },
        8s));
    ASSERT_TRUE(line.waitForTraffic([](const auto& entries) {
        return !entries.empty() &&
               entries.back().direction == emulators::TrafficEntry::Direction::Sent;
    }));

    // Each front panel shows the program as it stood when the supply read the GPAL, counted on
    // the supply's own clock from its reading of RUNP: a busy machine changes only how often
    // the test looked. Steps of 1 s at 5.0 V and 7.0 V, two cycles, then the timer goes dark.
    using Direction = emulators::TrafficEntry::Direction;
    // The log is cleared once the last PROP's reply has reached the client; the supply may log
    // its sending of that reply just after: the run's traffic starts at the RUNP.
    auto entries = line.traffic();
    const auto runpEntry = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.direction == Direction::Received;
    });
    ASSERT_NE(runpEntry, entries.end());
    entries.erase(entries.begin(), runpEntry);
    ASSERT_GE(entries.size(), 2u);
    ASSERT_EQ(entries[0].text, "RUNP" + addr(13) + "0002\r");
    const auto runp = entries[0].at;
    std::set<std::string> stepsSeen;
    for (std::size_t i = 2; i + 1 < entries.size(); i += 2) {
        ASSERT_EQ(entries[i].direction, Direction::Received);
        ASSERT_EQ(entries[i + 1].direction, Direction::Sent);
        const std::string& p = entries[i + 1].text;
        ASSERT_EQ(p.size(), 72u);
        const double at = std::chrono::duration<double>(entries[i].at - runp).count();
        if (std::fabs(at - std::round(at)) < 0.002)
            continue; // read at a step's change: either step is right
        SCOPED_TRACE(at);
        if (at > 4.0) {
            EXPECT_NE(chars(p, 36, 36), "0") << "the program has ended";
            continue;
        }
        const int second = static_cast<int>(at);
        const std::string volts = second % 2 == 0 ? "5.0" : "7.0";
        const std::string cycle = second < 2 ? "0001" : "0002";
        EXPECT_EQ(chars(p, 36, 36), "0") << "the timer is lit";
        EXPECT_EQ(panelDigits(chars(p, 40, 45)), volts);
        EXPECT_EQ(panelDigits(chars(p, 19, 26)), cycle);
        EXPECT_EQ(panelDigits(chars(p, 28, 31)), "00");
        stepsSeen.insert(volts + "/" + cycle);
    }
    EXPECT_EQ(stepsSeen.size(), 4u) << "every step of both cycles was looked at";
    // The wait ended on the first dark timer: that panel was read once the four seconds were
    // up (or at their very end, where either state is right).
    const double darkAt =
        std::chrono::duration<double>(entries[entries.size() - 2].at - runp).count();
    EXPECT_GT(darkAt, 4.0 - 0.002) << "the timer went dark before the program had ended";
    EXPECT_EQ(ask(client, "GETS", 13, "", 10), "070100,OK\r"); // the last step stays set
    EXPECT_FALSE(line.supply(13).state().programRunning);
}

TEST(SupplyPrograms, StopEndsAProgramThatRunsUntilStopped) {
    EmulatedBus line({"13:40V/5A,out=on"}, unpaced());
    RawLine client(line.portPath());
    ASSERT_EQ(ask(client, "PROP", 13, "000501000001"), "OK\r");
    ASSERT_EQ(ask(client, "RUNP", 13, "0000"), "OK\r");
    EXPECT_TRUE(eventually([&] { return line.supply(13).state().programCycle >= 2; }, 3s));
    EXPECT_EQ(chars(ask(client, "GPAL", 13, "", 72), 36, 36), "0");
    ASSERT_EQ(ask(client, "STOP", 13), "OK\r");
    EXPECT_EQ(chars(ask(client, "GPAL", 13, "", 72), 36, 36), "1");
    EXPECT_FALSE(line.supply(13).state().programRunning);
}

} // namespace
