/*
 * Checks the rules behind the memory editor without a window or a supply. The first tests cover
 * texts: changing a byte by a step, padding and reading the row boxes, building a write request or
 * a refusal, and accepting a dump of the whole memory. The EepromEditorImage tests then apply
 * dumps and clears to table TB1 of a real database file. They change it through one recordset and
 * read it back through a fresh one, so they see what was stored.
 */
#include "calibration_wizard/calibration_database.h"
#include "calibration_wizard/eeprom_editor.h"
#include "protocol/command_frame.h"

#include "tests/support/peer_program.h"
#include "tests/support/stepping_clock.h"

#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace calibration_wizard;

TEST(EepromEditorNudge, MovesTheByteInSignAndMagnitude) {
    // The byte is a sign bit and a magnitude, so 5 - 7 = -2 is "82" and not a wrapped value. The
    // step is held at 127 either way before it is added, and the sum is held again: "05" by -500
    // is 5 - 127 = -122, "?:", while "05" by 500 is 132, held at 127. Reaching zero from a
    // negative byte keeps the sign bit, so "82" by 2 gives "80".
    const struct {
        const char* byte;
        int step;
        const char* result;
    } cases[] = {
        {"05", 3, "08"},    {"05", -7, "82"},  {"82", 5, "03"},    {"7=", 5, "7?"},
        {"82", 2, "80"},    {"??", -1, "??"},  {"00", 0, "00"},    {"00", 127, "7?"},
        {"00", -127, "??"}, {"05", 500, "7?"}, {"05", -500, "?:"}, {"??", 127, "80"},
        {"??", -500, "??"}, {"81", 300, "7>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byte << " by " << c.step);
        EXPECT_EQ(nudgeByte(QString::fromLatin1(c.byte), c.step), QString::fromLatin1(c.result));
    }
}

TEST(EepromEditorRowBoxes, PadOneDigitAndReadRowNumbers) {
    EXPECT_EQ(padByteText("5"), "05");
    EXPECT_EQ(padByteText("0"), "00");
    // Padding applies to exactly one decimal digit. Other texts stay as typed, so that a later
    // check can refuse them by what the operator entered.
    for (const char* unchanged : {"", ":", "7=", "123", "0G", " 5"})
        EXPECT_EQ(padByteText(QString::fromLatin1(unchanged)), QString::fromLatin1(unchanged));
    EXPECT_EQ(rowNumberOf("58"), 58);
    EXPECT_EQ(rowNumberOf(" 7 "), 7);
    EXPECT_EQ(rowNumberOf("7.5"), 8);
    EXPECT_EQ(rowNumberOf("8.5"), 8) << "half to even, as the Integer conversion rounds";
    // A negative number is still read as a number. Whether such a row exists is decided when the
    // request is built.
    EXPECT_EQ(rowNumberOf("-1"), -1);
    EXPECT_FALSE(rowNumberOf("abc"));
    EXPECT_FALSE(rowNumberOf(""));
    EXPECT_FALSE(rowNumberOf("1e300"));
}

TEST(EepromEditorRowBoxes, SingleRowRequestOrWhyNot) {
    const struct {
        const char* name;
        const char* row;
        std::array<QString, 4> bytes;
        const char* parameter; // empty: refused
        const char* reasonHolds;
    } cases[] = {
        {"row 7", "7", {"1", "2", "3=", "??"}, "00701023=??", ""},
        {"row 58", "058", {"00", "00", "00", "00"}, "05800000000", ""},
        {"row 159", "159", {"7", "7", "7", "7"}, "15907070707", ""},
        {"row 57", "57", {"00", "00", "00", "00"}, "", "Address Add 8~57 row can't write !"},
        {"row 8", "8", {"00", "00", "00", "00"}, "", "Address Add 8~57 row can't write !"},
        {"row 160", "160", {"00", "00", "00", "00"}, "", "no row"},
        {"row -1", "-1", {"00", "00", "00", "00"}, "", "no row"},
        {"no number", "x", {"00", "00", "00", "00"}, "", "no row"},
        {"a stray character", "100", {"00", "0G", "00", "00"}, "", "ED2 \"0G\""},
        {"three characters", "100", {"00", "00", "000", "00"}, "", "ED3"},
        {"empty byte", "100", {"00", "00", "00", ""}, "", "ED4"},
        {"not Latin-1", "100", {QString(QChar(0x0416)) + "0", "00", "00", "00"}, "", "ED1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = singleRowRequest(QString::fromLatin1(c.row), c.bytes);
        // The result holds either a request or a refusal with its reason, and the alternative is
        // checked before std::get, which throws on the wrong one.
        if (*c.parameter) {
            ASSERT_TRUE(std::holds_alternative<protocol::Request>(built));
            EXPECT_EQ(std::get<protocol::Request>(built).parameter(), c.parameter);
        } else {
            ASSERT_TRUE(std::holds_alternative<RowRefusal>(built));
            EXPECT_TRUE(std::get<RowRefusal>(built).reason.contains(QLatin1String(c.reasonHolds)))
                << std::get<RowRefusal>(built).reason.toStdString();
        }
    }
}

// Builds a complete dump from a text for each row: 160 rows of eight digits and a comma, then "OK"
// and a carriage return, 160 * 9 + 3 = 1443 characters.
std::string dumpOf(const std::function<std::string(int)>& rowText) {
    std::string dump;
    for (int r = 0; r < 160; ++r)
        dump += rowText(r) + ",";
    return dump + "OK\r";
}

// Gives each row a text that identifies it, with the quotient and the remainder by 16 as its first
// two bytes. Row 100 is 6 * 16 + 4, "06040000", and row 159 is "090?0000".
std::string rowTextOf(int r) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X0000", r / 16, r % 16);
    // Hex digits A-F as DeviceHex: ':' to '?'.
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'F')
            ch = static_cast<char>(':' + (ch - 'A'));
    return text;
}

TEST(EepromEditorDump, AcceptedOnlyWhole) {
    const std::string dump = dumpOf(rowTextOf);
    ASSERT_EQ(dump.size(), 1443u);
    EXPECT_TRUE(eepromDumpAccepted(dump));
    EXPECT_FALSE(eepromDumpAccepted(dump.substr(0, 1442)));
    // The length stays at 1443, but the "OK" is moved from position 1440 to 1430. The dump must be
    // refused, so finding "OK" somewhere in the text is not enough.
    std::string shifted = dump;
    shifted.replace(1440, 2, "ok");
    shifted.replace(1430, 2, "OK");
    EXPECT_FALSE(eepromDumpAccepted(shifted));
    EXPECT_FALSE(eepromDumpAccepted(""));
}

class EepromEditorImage : public testing::Test {
protected:
    // Every test gets its own newly created file, with 160 rows of "00" bytes.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        auto outcome = openCalibrationDatabase(folder.filePath("Calibration.dt"), "pw");
        ASSERT_TRUE(outcome.db) << outcome.error->toStdString();
        db = std::move(outcome.db);
    }
    std::unique_ptr<platform::db::Recordset> image() {
        platform::db::Error error;
        auto rs = db->openQuery(QString::fromLatin1(kEepromEditorSource), {}, &error);
        EXPECT_TRUE(rs) << error.message.toStdString();
        return rs;
    }
    // Reads the four bytes through a new recordset, so a change that exists only in the tested one
    // would not pass. Field 0 is the row number, hence the start at 1. A missing row gives an
    // empty list, which no comparison with four bytes matches.
    QStringList row(int add) {
        auto rs = image();
        if (!rs->findFirst("Add", add))
            return {};
        QStringList fields;
        for (int j = 1; j <= 4; ++j)
            fields << platform::db::textOf(rs->value(j));
        return fields;
    }

    // The folder is declared before the database, so it is destroyed after it and the file is
    // closed before the folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<platform::db::Database> db;
};

TEST_F(EepromEditorImage, DumpRowsGoToTheRecordOfTheirRowNumber) {
    auto rs = image();
    platform::db::Error error;
    ASSERT_TRUE(loadEepromDumpInto(*rs, dumpOf(rowTextOf), &error)) << error.message.toStdString();
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(rs->value("Add").toInt(), 0) << "the first record is current";
    EXPECT_EQ(row(0), (QStringList{"00", "00", "00", "00"}));
    EXPECT_EQ(row(100), (QStringList{"06", "04", "00", "00"}));
    EXPECT_EQ(row(159), (QStringList{"09", "0?", "00", "00"}));

    // A table missing row 3 (changed outside the program): row 4 still gets dump row 4.
    platform::db::Error dbError;
    // With row 3 gone, the fourth record is row 4. Loading by position would give it the text of
    // dump row 3, so the distinct "44444444" must arrive there by its number.
    ASSERT_EQ(db->execute("DELETE FROM TB1 WHERE \"Add\" = ?", {3}, &dbError), 1);
    auto shorter = image();
    ASSERT_EQ(shorter->recordCount(), 159);
    ASSERT_TRUE(loadEepromDumpInto(
        *shorter, dumpOf([](int r) { return r == 4 ? std::string("44444444") : rowTextOf(r); }),
        &error));
    EXPECT_EQ(row(4), (QStringList{"44", "44", "44", "44"}));
    EXPECT_EQ(row(5), (QStringList{"00", "05", "00", "00"}));
}

TEST_F(EepromEditorImage, ARefusedDumpChangesNothing) {
    auto rs = image();
    platform::db::Error error;
    std::string dump = dumpOf([](int) { return std::string("11111111"); });
    // The dump is one character short, so it has to be refused before the first record is touched.
    // Row 70 still has its "00" bytes and not the "11" of the dump.
    EXPECT_FALSE(loadEepromDumpInto(*rs, dump.substr(0, 1442), &error));
    EXPECT_EQ(row(70), (QStringList{"00", "00", "00", "00"}));
}

// Another station program holds "Calibration.dt": the image stops at its first record instead
// of waiting again for each of the 160, and keeps what it held.
TEST_F(EepromEditorImage, AFileHeldByAnotherProgramStopsTheImageAtOnce) {
    auto rs = image();
    const auto filled = [](char digit) {
        return dumpOf([digit](int) { return std::string(8, digit); });
    };
    platform::db::Error error;
    // The table gets known content before the lock, so that both a load of "22" and a clear to
    // "00" would show up in row 70 afterwards.
    ASSERT_TRUE(loadEepromDumpInto(*rs, filled('1'), &error)) << error.message.toStdString();
    test_support::DatabasePeer other(folder.filePath("Calibration.dt"), "pw");
    ASSERT_EQ(other.open(), "opened");
    ASSERT_EQ(other.ask("hold"), "holding");
    struct Case {
        const char* name;
        std::function<bool(platform::db::Error*)> write;
    };
    const Case cases[] = {
        {"a dump loaded",
         [&](platform::db::Error* e) { return loadEepromDumpInto(*rs, filled('2'), e); }},
        {"a region cleared",
         [&](platform::db::Error* e) { return clearCalibrationRegion(*rs, 0, e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reading of this clock moves time on by one second, so the number of readings tells
        // how often the code waited, without any real delay.
        test_support::SteppingClock clock(std::chrono::seconds(1));
        EXPECT_FALSE(c.write(&error));
        EXPECT_EQ(error.kind, platform::db::Error::Kind::Busy);
        // One busy wait of five one-second readings, and its first reading.
        EXPECT_LE(clock.readings(), 7);
    }
    // The lock has to be released before the table can be read back for the comparison.
    ASSERT_EQ(other.ask("release"), "released");
    EXPECT_EQ(row(70), (QStringList{"11", "11", "11", "11"}));
}

TEST_F(EepromEditorImage, ClearFromTheCurrentRecordOnly) {
    auto rs = image();
    platform::db::Error error;
    ASSERT_TRUE(
        loadEepromDumpInto(*rs, dumpOf([](int) { return std::string("11111111"); }), &error));
    // Starting at row 100, the clear reaches row 149 and stops there. The rows checked on either
    // side, 99 and 150, pin both ends of the region.
    ASSERT_TRUE(clearCalibrationRegion(*rs, 100, &error));
    for (int add : {0, 7, 57, 58, 99, 150, 159})
        EXPECT_EQ(row(add), (QStringList{"11", "11", "11", "11"})) << add;
    for (int add : {100, 120, 149})
        EXPECT_EQ(row(add), (QStringList{"00", "00", "00", "00"})) << add;
}

TEST_F(EepromEditorImage, RecordRequestsNameTheRowTheyRefuse) {
    platform::db::Error dbError;
    // Row 60 holds a "5", which padding can repair, and a "0G", which nothing can. The refusal
    // must therefore name ED3 and the row, so that the operator finds the cell in the table.
    ASSERT_EQ(db->execute("UPDATE TB1 SET \"ED1\" = ?, \"ED3\" = ? WHERE \"Add\" = ?",
                          {"5", "0G", 60}, &dbError),
              1);
    ASSERT_EQ(db->execute("UPDATE TB1 SET \"ED2\" = ? WHERE \"Add\" = ?", {"3=", 61}, &dbError), 1);
    auto rs = image();
    ASSERT_TRUE(rs->findFirst("Add", 61));
    auto ok = recordRequest(*rs);
    ASSERT_TRUE(std::holds_alternative<protocol::Request>(ok));
    EXPECT_EQ(std::get<protocol::Request>(ok).parameter(), "061003=0000");
    ASSERT_TRUE(rs->findFirst("Add", 60));
    auto refused = recordRequest(*rs);
    ASSERT_TRUE(std::holds_alternative<RowRefusal>(refused));
    EXPECT_TRUE(std::get<RowRefusal>(refused).reason.startsWith("Row 60 "));
    EXPECT_TRUE(std::get<RowRefusal>(refused).reason.contains("ED3"));
}

} // namespace
