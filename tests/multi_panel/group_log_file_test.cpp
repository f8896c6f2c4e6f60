// Group-log files: the bytes the export writes (golden file), reading such files back with their
// checks, and the single-supply panel's log import on a group file.

#include "group_file_data.h"

#include "multi_panel/group_log_file.h"
#include "program_tables/data_log.h"
#include "table_store/xls_pages.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace multi_panel;

// A file that cannot be opened records a failure without stopping the test and gives back an empty
// array, so the caller then compares or parses no bytes at all.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(MULTI_PANEL_XLS_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A file from its lines, each ended by CR LF.
QByteArray lines(std::initializer_list<const char*> texts) {
    QByteArray bytes;
    for (const char* text : texts)
        bytes += QByteArray(text) + "\r\n";
    return bytes;
}

// A refusal is recorded as a failure together with its message, and an empty group comes back so
// that the test can go on. A caller must therefore know the number of supplies before it indexes
// them.
LoadedGroup opened(const std::variant<LoadedGroup, GroupFileFailure>& parsed) {
    if (const auto* failure = std::get_if<GroupFileFailure>(&parsed)) {
        ADD_FAILURE() << "refused: " << failure->message.toStdString();
        return {};
    }
    return std::get<LoadedGroup>(parsed);
}

TEST(GroupLogFile, ExportMatchesTheGoldenFileByteForByte) {
    const auto made = groupLogFile(group_file_data::supplies(), group_file_data::chosen(),
                                   group_file_data::kInterval);
    // The result holds either the bytes or a failure text. Stopping here on a text keeps the
    // std::get calls below from throwing.
    ASSERT_TRUE(std::holds_alternative<QByteArray>(made));
    const QByteArray golden = fixture(group_file_data::kGoldenFile);
    // A mismatch leaves the made bytes in the temporary folder under the golden file's name, so
    // the two can be compared. The golden file itself is never rewritten here, and the failure is
    // reported even if the copy cannot be opened.
    if (std::get<QByteArray>(made) != golden) {
        const QString path = QDir::temp().filePath(group_file_data::kGoldenFile);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(std::get<QByteArray>(made));
        ADD_FAILURE() << "the export differs from the golden file; made: " << path.toStdString();
    }
    // The third sample of address 03 has no readings. Its line holds just the time between blanks:
    // 2 * 6 s = 12.
    EXPECT_TRUE(golden.contains("\r\n 12 \r\n"));
    // Address 07 has no samples, so its block, the last one, stops after the column headings.
    EXPECT_TRUE(golden.endsWith("Time(S)\tVoltage(mV)\tCurrent(mA)\r\n"));

    // Nothing chosen: an empty file. A sample that is not a number: a failure, nothing written.
    EXPECT_EQ(std::get<QByteArray>(groupLogFile(group_file_data::supplies(), {}, 6)), "");
    auto broken = group_file_data::supplies();
    // Infinity counts as not a number. The message names the sample by its index from 0 and the
    // address with two digits.
    broken[7].Samples[0][0] = broken[7].Samples[1][0] = std::numeric_limits<float>::infinity();
    const auto refused = groupLogFile(broken, group_file_data::chosen(), 6);
    ASSERT_TRUE(std::holds_alternative<QString>(refused));
    EXPECT_EQ(std::get<QString>(refused), "Sample 0 of address 07 is not a number.");
    // Each part of the date and time is padded with zeros: 9:03:01 becomes 090301.
    EXPECT_EQ(offeredGroupFileName(QDateTime(QDate(2024, 5, 7), QTime(9, 3, 1))),
              "Now-Group-20240507-090301.xls");
}

TEST(GroupLogFile, OpeningTheGoldenFileGivesBackEachSupplyAtItsPositions) {
    const LoadedGroup group = opened(parseGroupLogFile(fixture(group_file_data::kGoldenFile)));
    ASSERT_EQ(group.supplies.size(), 2u);
    EXPECT_EQ(group.interval, 6);
    const LoadedSupply& three = group.supplies[0];
    EXPECT_EQ(three.address, 3);
    EXPECT_FALSE(three.Location) << "the address line's location is not used";
    EXPECT_FALSE(three.Description);
    // The file holds millivolts and milliamperes, the group volts and amperes. The floats are
    // compared exactly, so reading must arrive at the same float as the literal. The pair of -1 is
    // the line that holds a time alone.
    const std::vector<std::array<float, 2>> expected = {
        {12.34f, 0.567f}, {12.3f, 1}, {-1, -1}, {0.5f, 0.001f}, {30, 3.3f}};
    EXPECT_EQ(three.samples, expected);
    EXPECT_EQ(group.supplies[1].address, 7);
    // A block without data lines still yields its supply, with no samples.
    EXPECT_TRUE(group.supplies[1].samples.empty());
}

TEST(GroupLogFile, IntervalComesFromTheLastBlockWithASecondDataLine) {
    const LoadedGroup group = opened(parseGroupLogFile(lines({
        "Type:LOG",
        "Address:01\tLocation:\tDescription:",
        "Time(S)\tVoltage(mV)\tCurrent(mA)",
        "0\t1000\t100",
        "3\t1000\t100",
        "Type:LOG",
        "Address:02\tLocation:\tDescription:",
        "0\t1000\t100",
        " 10 ",
        "Type:LOG",
        "Address:04\tLocation:\tDescription:",
        "0\t1000\t100",
    })));
    // The first block's second line would give 3, the second block's gives 10, and the third has a
    // single data line, which leaves the 10 standing.
    EXPECT_EQ(group.interval, 10);
    ASSERT_EQ(group.supplies.size(), 3u);
    // A time alone is a full data line: it adds a sample of -1 and -1, and here it also supplies
    // the interval.
    EXPECT_EQ(group.supplies[1].samples[1], (std::array<float, 2>{-1, -1}));
    const LoadedGroup single =
        opened(parseGroupLogFile(lines({"Type:LOG", "Address:09", "0\t1\t1"})));
    // With no second data line in the file the interval stays unset instead of becoming 0.
    EXPECT_FALSE(single.interval);
}

TEST(GroupLogFile, BadFilesAreRefusedWithTheirLineOrOpenAsWritten) {
    std::string longBlock = "Type:LOG\r\nAddress:05\tLocation:\tDescription:\r\n";
    for (int j = 0; j <= kHistoryLength; ++j)
        longBlock += std::to_string(j) + "\t1000\t100\r\n";
    struct Case {
        const char* name;
        QByteArray file;
        const char* refusal; // nullptr: opens
    };
    // The check after the loop picks the cut-off file by its position, cases[7]. A case added
    // before it must move that index too.
    const Case cases[] = {
        {"another type", lines({"Type:ITP", "Address:00\tLocation:\tDescription:"}),
         "Sorry ! The file isn't a 'Data Log' table ."},
        {"an empty file", "", "Sorry ! The file isn't a 'Data Log' table ."},
        {"a data line before any address line", lines({"Type:LOG", "Time(S)", "0\t1000\t100"}),
         "Line 3: a data line comes before any address line."},
        {"1802 lines in a block", QByteArray::fromStdString(longBlock),
         "Line 1804: the block of address 05 holds more than 1801 data lines."},
        {"an address outside 0-31", lines({"Type:LOG", "Address:40\tLocation:\tDescription:"}),
         "Line 2: the address \"Address:40\" is not a bus address 0 to 31."},
        {"a voltage that is no number",
         lines({"Type:LOG", "Address:05\tLocation:\tDescription:", "0\tabc\t100"}),
         "Line 3: the voltage \"abc\" is not a number within the range of the program."},
        {"a second time that is no number",
         lines({"Type:LOG", "Address:05", "0\t1000\t100", "9x\t1000\t100"}),
         "Line 4: the time \"9x\" is not a number."},
        {"a cut-off last line", "Type:LOG\r\nAddress:05\tLocation:\tDescription:\r\n0\t1234",
         nullptr},
        {"a location holding commas",
         lines({"Type:LOG", "Address:05\tLocation:a, b, c\tDescription:x,y", "0\t1000\t100"}),
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseGroupLogFile(c.file);
        const auto* failure = std::get_if<GroupFileFailure>(&parsed);
        if (!c.refusal) {
            // The streamed message is evaluated only when the assertion fails, that is when
            // failure is not null, so the pointer is not followed for a file that opens.
            ASSERT_EQ(failure, nullptr) << failure->message.toStdString();
            const LoadedGroup& group = std::get<LoadedGroup>(parsed);
            ASSERT_EQ(group.supplies.size(), 1u);
            EXPECT_EQ(group.supplies[0].address, 5);
            // The pieces of a location or description cut at its commas must neither count as data
            // lines nor set the location.
            ASSERT_EQ(group.supplies[0].samples.size(), 1u);
            EXPECT_FALSE(group.supplies[0].Location);
            continue;
        }
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->message, c.refusal);
        // The two refusals for a file of another type carry the flag; those that name a line do
        // not.
        EXPECT_EQ(failure->wrongType, QString(c.refusal).startsWith("Sorry"));
    }
    // The cut-off line has no current: -1.
    const LoadedGroup cut = opened(parseGroupLogFile(cases[7].file));
    EXPECT_EQ(cut.supplies[0].samples[0], (std::array<float, 2>{1.234f, -1}));
}

TEST(GroupLogFile, SeparateLocationAndDescriptionRecordsSetTheSupplys) {
    // A comma-separated version: every field its own record.
    const LoadedGroup group = opened(parseGroupLogFile(lines({
        "Type:LOG",
        "Address:06,Location:Bench A,Description:left side",
        "0,5",
        "Address:08",
        "Location:",
        "Description:",
        "Voltage(mV)",
        "Current(mA)",
        "?",
        "0\t1\t1",
    })));
    ASSERT_EQ(group.supplies.size(), 2u);
    // A record of its own sets the field of the supply whose address came last, unlike a location
    // that shares the address line behind a tab.
    EXPECT_EQ(group.supplies[0].Location, "Bench A");
    EXPECT_EQ(group.supplies[0].Description, "left side");
    // "0,5": the comma ends the record, so "0" is a data line of the time alone, "5" another.
    EXPECT_EQ(group.supplies[0].samples.size(), 2u);
    // A record with nothing after its colon sets an empty text, which differs from a field left
    // unset.
    EXPECT_EQ(group.supplies[1].Location, "");
    EXPECT_EQ(group.supplies[1].Description, "");
    // The column headings and the "?" are passed over, so the last line is the one sample.
    EXPECT_EQ(group.supplies[1].samples.size(), 1u);
}

TEST(GroupLogFile, SinglePanelLogImportReadsTheFirstBlock) {
    const auto parsed = table_store::xls::parseLogFile(fixture(group_file_data::kGoldenFile));
    const auto* import = std::get_if<table_store::xls::LogImport>(&parsed);
    ASSERT_NE(import, nullptr);
    ASSERT_EQ(import->samples.size(), 5u);
    EXPECT_EQ(import->interval, 6);
    // The log starts zeroed and the interval at 0, so the readings and the 6 s checked below must
    // come from applyLogImport.
    program_tables::LogValues log{};
    std::int32_t interval = 0;
    table_store::xls::applyLogImport(*import, log, interval);
    EXPECT_EQ(log[0][0], 12.34f);
    // The sample without readings is marked in both rows, voltage in row 0 and current in row 1,
    // and keeps its position, so the samples after it stay at their times.
    EXPECT_EQ(log[0][2], program_tables::kNoReading);
    EXPECT_EQ(log[1][2], program_tables::kNoReading);
    EXPECT_EQ(log[1][4], 3.3f);
    // Five samples fill 0 to 4, and the end mark follows directly at 5.
    EXPECT_EQ(log[0][5], program_tables::kLogEnd);
    EXPECT_EQ(interval, 6);
}

} // namespace
