// The ".xls" exchange files: code page, number forms, record reader, page blocks and parsers,
// file names and the export's and import's dialogs.

#include "table_store/cp1252.h"
#include "table_store/stored_tables.h"
#include "table_store/xls_exchange.h"

#include "tests/program_tables/grid_rows.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/table_store/store_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace table_store::xls {
namespace {

using program_tables::GridKind;
using program_tables::kLogEnd;
using program_tables::kLogSamples;
using program_tables::kNoReading;
using program_tables::LogValues;
using program_tables::ProgramGrid;
using program_tables::test::gridOf;
using test_support::ScriptedDialogs;
using test_support::UseDialogs;

// The directory macro has to be a string literal, as it is joined to the "/" at compile time. A
// file that does not open is reported and gives empty bytes; the test runs on.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(TABLE_STORE_XLS_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Compares with a golden file byte for byte; on a difference the bytes made are left in the
// temporary folder for a look.
void expectGolden(const QString& name, const FileContent& made) {
    // A fatal failure leaves only this helper, not the test that called it, so the remaining
    // golden files are still compared. The message reads the error text, and that is evaluated
    // only when the assertion fails.
    ASSERT_TRUE(std::holds_alternative<QByteArray>(made)) << std::get<QString>(made).toStdString();
    const QByteArray& bytes = std::get<QByteArray>(made);
    const QByteArray golden = fixture(name);
    if (bytes != golden) {
        const QString path = QDir::temp().filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        ADD_FAILURE() << name.toStdString() << " differs; made: " << path.toStdString();
    }
}

// Builds a log from the given samples, with the end mark in both channels right behind them: three
// samples put it at index 3, none at index 0. There must be fewer samples than the log can hold,
// because the mark needs a place of its own.
LogValues logOf(std::initializer_list<std::pair<float, float>> samples) {
    LogValues log{};
    for (auto& channel : log)
        channel.fill(7.0f); // older values behind the end mark
    std::size_t i = 0;
    for (const auto& [v, a] : samples) {
        log[0][i] = v;
        log[1][i] = a;
        ++i;
    }
    log[0][i] = kLogEnd;
    log[1][i] = kLogEnd;
    return log;
}

TEST(XlsNumbers, ProgramCellsAndSamplesInMilliUnits) {
    const std::pair<QString, std::optional<QString>> cells[] = {
        {"12.3", "12300"},
        {"0.07", "70"},
        {"00.0", "0"},
        {"1.005", "1005"},
        {"-5", "-5000"},
        {"32.1", "32100"},
        {"abc", {}},
        {"", {}},
        {"1.2.3", {}},
        {"1e400", {}},
        {"1e20", "100000000000000000000000"},
    };
    // Cells are written in thousandths, so "12.3" becomes "12300". The value "1.005" guards the
    // rounding: in double arithmetic it times 1000 is 1004.9999999999999, and cutting that off
    // would give 1004. Text that is no number, or lies beyond the range of double like "1e400",
    // gives no result.
    for (const auto& [cell, milli] : cells) {
        SCOPED_TRACE(cell.toStdString());
        EXPECT_EQ(milliTextOfCell(cell), milli);
    }
    const std::pair<float, std::optional<QString>> samples[] = {
        {-1.0f, "-1000"},      {12.345f, "12345"},
        {0.001f, "1"},         {3.3f, "3300"},
        {1e-4f, "0.09999999"}, {1234567.8f, "1234568000"},
        {0.0f, "0"},           {-0.0f, "0"},
        {1e36f, {}},           {std::numeric_limits<float>::quiet_NaN(), {}},
    };
    // Samples keep about seven significant digits: 1234567.8f is held as 1234567.75 and is written
    // as "1234568000". Negative zero loses its sign. 1e36f is a valid float, but a thousand times
    // as much exceeds the largest one, about 3.4e38, so it has no text.
    for (const auto& [sample, milli] : samples) {
        SCOPED_TRACE(sample);
        EXPECT_EQ(milliTextOfSample(sample), milli);
    }
    // The way back divides by 1000 and must land on the same float as the literal. Blanks around
    // the number are accepted. "1e50" would be 1e47, beyond the range of float.
    EXPECT_EQ(sampleOfMilliText(u"12345"), 12.345f);
    EXPECT_EQ(sampleOfMilliText(u" 70 "), 0.07f);
    EXPECT_EQ(sampleOfMilliText(u"-1000"), -1.0f);
    EXPECT_EQ(sampleOfMilliText(u"1e50"), std::nullopt);
    EXPECT_EQ(sampleOfMilliText(u"12,5"), std::nullopt); // a decimal comma is no number here
}

TEST(XlsNumbers, TheCodePageHoldsEveryByteAndMarksWhatItCannotHold) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values must survive, including those to which the code page assigns no
    // character; otherwise reading a file and writing it again could change it.
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
    // The "e" is written as \x65 because a hex escape takes in every hex digit that follows:
    // "\xDFe" would be read as one single, too large character.
    EXPECT_EQ(toCp1252(QString::fromUtf8("Grüße € „x“")),
              QByteArray("Gr\xFC\xDF\x65 \x80 \x84x\x93"));
    // The second character takes two UTF-16 units but must become one "?", not two.
    EXPECT_EQ(toCp1252(QString::fromUtf8("中😀")), QByteArray("??"));
    EXPECT_EQ(fromCp1252("\x80\x9F\xFF"), QString::fromUtf8("€Ÿÿ"));
}

// The question before an export that would write characters as "?": how many of which typed
// texts the code page cannot hold, and none when it holds them all.
TEST(XlsCodePage, TheQuestionCountsWhatEachTextLoses) {
    const QString tail =
        QStringLiteral(" cannot be written in this file's code page and will be written as \"?\". "
                       "Export anyway?");
    const struct {
        const char* name;
        std::vector<FreeText> texts;
        QString question; // empty: none asked
    } cases[] = {
        {"every character held",
         {{"the location", QString::fromUtf8("Halle 3, Gerät ÿ")},
          {"the description", QString::fromUtf8("€ „x“ ?")}},
         {}},
        {"two of the description",
         {{"the location", "Lab"}, {"the description", QString::fromUtf8("€ Ω 漢")}},
         "2 characters of the description" + tail},
        {"one beyond the first plane counts once",
         {{"the description", QString::fromUtf8("ok 😀")}},
         "1 character of the description" + tail},
        {"two fields",
         {{"the location", QString::fromUtf8("Ω")}, {"the description", QString::fromUtf8("漢字")}},
         "1 character of the location and 2 characters of the description" + tail},
        {"three fields",
         {{"the location of supply 03", QString::fromUtf8("Ω")},
          {"the description of supply 03", "plain"},
          {"the location of supply 07", QString::fromUtf8("Ωμ")},
          {"the description of supply 07", QString::fromUtf8("漢")}},
         "1 character of the location of supply 03, 2 characters of the location of supply 07 and "
         "1 character of the description of supply 07" +
             tail},
        {"an unpaired surrogate",
         {{"the description", QString(QChar(0xD800))}},
         "1 character of the description" + tail},
    };
    // Each case checks three functions against one another: the count of losses, the bytes really
    // written and the question built from the texts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int lost = 0;
        for (const FreeText& text : c.texts) {
            lost += cp1252Losses(text.text);
            // Question marks that were already in the text are subtracted: "€ „x“ ?" has one of
            // its own and loses nothing, while "€ Ω 漢" gains two, as the euro sign is in the code
            // page.
            EXPECT_EQ(toCp1252(text.text).count('?') - text.text.count(u'?'),
                      cp1252Losses(text.text))
                << "each loss is one \"?\" in the file";
        }
        EXPECT_EQ(codePageQuestion(c.texts).value_or(QString()), c.question);
        // A question appears exactly when something is lost. Texts without losses are also left
        // out of it, as the "plain" description of supply 03 shows.
        EXPECT_EQ(lost == 0, c.question.isEmpty());
    }
}

// The line number is the one on which a record starts. A quoted record that contains a line end
// moves the count on, so the record behind it on the same physical line has the next number.
struct ReaderCase {
    const char* name;
    QByteArray file;
    std::vector<std::pair<QString, int>> records; // text and line
};

TEST(XlsRecordReader, ReadsRecordsAsCommaDelimitedInput) {
    // Some rules the cases fix: CR LF counts as one line end, a line end at the end of the file
    // adds no empty record, and text between a closing quote and the next comma is dropped. An
    // address line is kept whole if it has a TAB and the address stands at its start; otherwise
    // its commas split it.
    const ReaderCase cases[] = {
        {"CR LF lines and commas", "a,b\r\nc\r\n", {{"a", 1}, {"b", 1}, {"c", 2}}},
        {"LF only", "a\nb\n", {{"a", 1}, {"b", 2}}},
        {"CR only", "a\rb", {{"a", 1}, {"b", 2}}},
        {"empty lines are empty records", "\r\n\nx", {{"", 1}, {"", 2}, {"x", 3}}},
        {"leading blanks skipped, trailing kept", "  x y ,  z\r\n", {{"x y ", 1}, {"z", 1}}},
        {"a quoted record runs across commas and lines",
         "\"q,1\r\nq2\" rest,next\r\nlast",
         {{"q,1\r\nq2", 1}, {"next", 2}, {"last", 3}}},
        {"an unclosed quote runs to the end",
         "a\r\n\"open,\r\nend",
         {{"a", 1}, {"open,\r\nend", 2}}},
        {"an address line with a TAB is one record",
         "Address:07\tLocation:a, b, c\tDescription:d, e\r\nx,y",
         {{"Address:07\tLocation:a, b, c\tDescription:d, e", 1}, {"x", 2}, {"y", 2}}},
        {"an address line without a TAB splits",
         "Address:07,Location:a\r\n",
         {{"Address:07", 1}, {"Location:a", 1}}},
        {"only at the start of a line",
         "x,Address:1\t2,3",
         {{"x", 1}, {"Address:1\t2", 1}, {"3", 1}}},
        {"empty file", "", {}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        XlsRecordReader reader(c.file);
        std::vector<std::pair<QString, int>> records;
        // The reader returns nothing once the file is used up; comparing the whole list afterwards
        // also catches records too many.
        while (const auto record = reader.next())
            records.emplace_back(record->text, record->line);
        EXPECT_EQ(records, c.records);
    }
}

// The location contains commas on purpose: an export must come back intact although the reader
// normally splits at commas.
const BlockHeading kHeading{"07", "Bench 3, room 2, 2nd floor", "ramp test"};

ProgramGrid programGrid(GridKind kind) {
    return gridOf(
        kind,
        {{"12.3", "0.07", "00", "30"}, {"05.0", "1.50", "01", "05"}, {"00.0", "0.00", "00", "00"}});
}

TEST(XlsPages, GoldenFilesOfEveryPage) {
    expectGolden("golden_itp.xls", programFile(programGrid(GridKind::Program), kHeading));
    // Step 2 is the only one with its output off. The umlaut and the euro sign in the location
    // make the golden file show the code page as well.
    expectGolden("golden_etp.xls", programFile(programGrid(GridKind::External),
                                               {"31", QString::fromUtf8("Prüfplatz €"), ""},
                                               [](int row) { return row != 2; }));
    expectGolden("golden_ipm.xls",
                 programFile(gridOf(GridKind::Preset, {{"05.0", "1.00"}, {"32.1", "2.55"}}),
                             {"00", "", "presets"}));
    // The missing reading stands between two real samples, so the golden file shows how a gap
    // inside a log is written, apart from the end of the log.
    const LogValues live = logOf({{12.34f, 1.5f}, {kNoReading, kNoReading}, {12.0f, 0.001f}});
    expectGolden("golden_log_now.xls", logFile({"03", "", "night"}, &live, 3));
    const LogValues empty = logOf({});
    expectGolden("golden_log_empty.xls", logFile({"03", "", ""}, &empty, 3));
    // No log at all is a separate case from a log whose first sample is the end mark; each has its
    // own golden file.
    expectGolden("golden_log_no_view.xls", logFile({"03", "", ""}, nullptr, 3));
    const LogValues loaded = logOf({{1, 0.1f}, {2, 0.2f}, {3, 0.3f}});
    expectGolden("golden_log_loaded.xls", logFile({"03", "Rack, 2, 3", "d"}, &loaded, 60));
}

TEST(XlsPages, AnExportFailsOnACellThatIsNotANumber) {
    ProgramGrid grid = programGrid(GridKind::Program);
    // Column 2 of step 2 is its current. One cell that is not a number makes the whole export
    // fail, and the result then holds the message in place of the bytes.
    grid.setText(2, 2, "");
    const FileContent made = programFile(grid, kHeading);
    ASSERT_TRUE(std::holds_alternative<QString>(made));
    EXPECT_EQ(std::get<QString>(made), "Step 2: the current \"\" is not a number.");
    LogValues log = logOf({{1, 1}});
    // Here it is the current channel of the first sample that has no text: infinity cannot be
    // written as a number either.
    log[1][0] = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::holds_alternative<QString>(logFile(kHeading, &log, 3)));
}

// Expected rows have the columns of the grid: step, voltage, current, minute and second for the
// timed programs; an empty cell, number, voltage and current for the presets. The outputs are
// pairs of step and state.
struct ImportCase {
    const char* name;
    QString file;
    GridKind kind;
    std::vector<QStringList> firstRows; // the first rows the page receives
    std::size_t rowCount;
    std::vector<std::pair<int, int>> outputs;
    QString failure; // empty: the import succeeds
};

TEST(XlsPages, ProgramImportsOfHandMadeFiles) {
    // The parser accepts ten presets, although loading a stored preset table of ten rows is
    // refused, so a limit of nine must not be taken for granted in its result. Output state 2 is
    // passed on as it stands, and cells missing at the end of a line become empty texts.
    const ImportCase cases[] = {
        {"ITP with 12 steps",
         "itp_12_steps.xls",
         GridKind::Program,
         {{"1", "01.0", "0.05", "01", "05"}, {"2", "02.0", "0.10", "02", "10"}},
         12,
         {},
         ""},
        {"ETP with output states 0, 1 and 2",
         "etp_output_states.xls",
         GridKind::External,
         {{"1", "05.0", "0.10", "00", "10"}, {"2", "12.3", "0.07", "01", "00"}},
         3,
         {{1, 0}, {2, 1}, {3, 2}},
         ""},
        {"IPM with 9 presets",
         "ipm_9_presets.xls",
         GridKind::Preset,
         {{"", "1", "01.5", "0.10"}},
         9,
         {},
         ""},
        {"IPM with 10 rows",
         "ipm_10_rows.xls",
         GridKind::Preset,
         {{"", "1", "01.5", "0.10"}},
         10,
         {},
         ""},
        {"short lines give empty minutes and seconds",
         "itp_short_lines.xls",
         GridKind::Program,
         {{"1", "05.0", "0.10", "02", ""}, {"2", "07.0", "0.20", "", ""}},
         2,
         {},
         ""},
        {"IPM on the ETP page",
         "itp_on_etp_page.xls",
         GridKind::External,
         {},
         0,
         {},
         "Sorry ! The file isn't a 'External Timed Program' table ."},
        {"step 21",
         "etp_step_21.xls",
         GridKind::External,
         {},
         0,
         {},
         "Line 5: the step \"21\" is not a step from 1 to 20."},
        {"output state 3",
         "etp_output_state_3.xls",
         GridKind::External,
         {},
         0,
         {},
         "Line 4: the output state \"3\" is not 0, 1 or 2."},
        {"a voltage abc",
         "itp_voltage_abc.xls",
         GridKind::Program,
         {},
         0,
         {},
         "Line 5: the voltage \"abc\" is not a number within the range of the program."},
        {"commas in an address line without TABs",
         "itp_commas_without_tabs.xls",
         GridKind::Program,
         {},
         0,
         {},
         "Line 2: the voltage \"\" is not a number within the range of the program."},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseProgramFile(fixture(c.file), c.kind);
        if (!c.failure.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<ImportFailure>(parsed));
            EXPECT_EQ(std::get<ImportFailure>(parsed).message, c.failure);
            // A failed parse holds no rows, and the std::get below would throw, so the loop goes
            // on to the next case.
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ProgramImport>(parsed))
            << std::get<ImportFailure>(parsed).message.toStdString();
        const ProgramImport& import = std::get<ProgramImport>(parsed);
        // The full count is checked before the rows are indexed; only the leading rows are then
        // compared in detail.
        ASSERT_EQ(import.rows.size(), c.rowCount);
        for (std::size_t r = 0; r < c.firstRows.size(); ++r)
            EXPECT_EQ(import.rows[r], c.firstRows[r]);
        EXPECT_EQ(import.outputStates, c.outputs);
    }
}

// For files that must be readable. A failure is recorded with the parser's message and an empty
// import is returned, so the caller's own checks fail too but do not crash.
LogImport importedLog(const QByteArray& file) {
    const auto parsed = parseLogFile(file);
    if (const auto* failure = std::get_if<ImportFailure>(&parsed)) {
        ADD_FAILURE() << failure->message.toStdString();
        return {};
    }
    return std::get<LogImport>(parsed);
}

// A log file of `lines` data lines (12.345 V, 1.5 A at 2 s intervals).
QByteArray logLines(int lines) {
    XlsWriter writer;
    writer.line(logTypeLine());
    writer.line(addressLine("01", "", ""));
    writer.line(logTitleLine());
    for (int i = 0; i < lines; ++i)
        writer.line(QStringList{QString::number(2 * i), "12345", "1500"});
    return writer.bytes();
}

TEST(XlsPages, LogImportsOfHandMadeFiles) {
    // One line: no interval, the end mark at sample 1.
    LogImport one = importedLog(fixture("log_one_line.xls"));
    // Thousandths become volts and amperes again. The interval comes from the difference between
    // sample times, so a single line cannot give one.
    EXPECT_EQ(one.samples, (std::vector<std::array<float, 2>>{{12.345f, 1.5f}}));
    EXPECT_EQ(one.interval, std::nullopt);
    // Three old samples of 9, so that index 2 lies behind the new end mark and shows whether the
    // import touches what it does not need to.
    LogValues log = logOf({{9, 9}, {9, 9}, {9, 9}});
    std::int32_t interval = 5;
    applyLogImport(one, log, interval);
    EXPECT_EQ(interval, 5);
    EXPECT_EQ(log[0][1], kLogEnd);
    EXPECT_EQ(log[1][1], kLogEnd);
    EXPECT_EQ(log[0][2], 9.0f); // behind the end mark the old samples stay

    // 1801 lines fill the log without an end mark; 1802 are refused.
    const LogImport full = importedLog(logLines(kLogSamples));
    ASSERT_EQ(full.samples.size(), std::size_t(kLogSamples));
    EXPECT_EQ(full.interval, 2);
    // With 1801 samples the end mark would belong at index 1801, one past the last place, so none
    // is written and index 1800 keeps its reading.
    applyLogImport(full, log, interval);
    EXPECT_EQ(interval, 2);
    EXPECT_EQ(log[0][1800], 12.345f);
    const auto tooLong = parseLogFile(logLines(kLogSamples + 1));
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(tooLong));
    EXPECT_EQ(std::get<ImportFailure>(tooLong).message,
              "Line 1805: the log holds more than 1801 samples.");

    // The first block of a group file, with a time-only line for a sample without reading.
    const LogImport group = importedLog(fixture("group_two_blocks.xls"));
    // The line with nothing but a time becomes -1 in both channels and keeps its place, so the
    // samples behind it do not move forward in time.
    EXPECT_EQ(group.samples, (std::vector<std::array<float, 2>>{
                                 {5.0f, 0.25f}, {5.01f, 0.251f}, {-1, -1}, {5.02f, 0.252f}}));
    EXPECT_EQ(group.interval, 6);

    // Line ends of every kind, quoted records, commas in the location.
    QByteArray lf = fixture("group_two_blocks.xls");
    // The copy has to be made before the next statement, because replace() changes the array it is
    // called on; later there would be no CR LF left to turn into CR.
    QByteArray cr = lf;
    EXPECT_EQ(importedLog(lf.replace("\r\n", "\n")).samples, group.samples);
    EXPECT_EQ(importedLog(cr.replace("\r\n", "\r")).samples, group.samples);
    EXPECT_EQ(importedLog(fixture("log_quoted_records.xls")).samples,
              (std::vector<std::array<float, 2>>{{1, 0.01f}, {2, 0.02f}}));
    EXPECT_EQ(importedLog(fixture("log_one_comma_in_location.xls")).interval, 5);
    // Without TABs the address line splits at every comma: "Aisle 4" ends the reading.
    EXPECT_TRUE(importedLog(fixture("log_commas_without_tabs.xls")).samples.empty());

    const auto wrongType = parseLogFile(fixture("itp_12_steps.xls"));
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(wrongType));
    // The flag tells a file of another page from one that is of the right type but has a bad
    // value.
    EXPECT_TRUE(std::get<ImportFailure>(wrongType).wrongType);
    EXPECT_EQ(std::get<ImportFailure>(wrongType).message,
              "Sorry ! The file isn't a 'Data Log' table .");
    const auto badValue = parseLogFile(logLines(3).replace("\n2\t12345", "\n2\t1e45"));
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(badValue));
    EXPECT_EQ(std::get<ImportFailure>(badValue).message,
              "Line 5: the voltage \"1e45\" is not a number within the range of the program.");
}

TEST(XlsPages, ExportThenImportGivesBackEveryPage) {
    for (const GridKind kind : {GridKind::Program, GridKind::External}) {
        SCOPED_TRACE(program_tables::pageOf(kind));
        const ProgramGrid grid = programGrid(kind);
        // The output callback is passed for both kinds, but the states are checked below only for
        // the external program, whose table has the output column.
        const auto made = programFile(grid, kHeading, [](int row) { return row == 1; });
        const auto parsed = parseProgramFile(std::get<QByteArray>(made), kind);
        ASSERT_TRUE(std::holds_alternative<ProgramImport>(parsed));
        const ProgramImport& import = std::get<ProgramImport>(parsed);
        ASSERT_EQ(import.rows.size(), 3u);
        for (int r = 1; r <= 3; ++r) {
            // Grid rows count from 1 and imported rows from 0. Comparing the texts and not their
            // values makes sure that leading zeros such as "05.0" return too.
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(import.rows[std::size_t(r - 1)][c], grid.text(r, c));
        }
        if (kind == GridKind::External) {
            EXPECT_EQ(import.outputStates,
                      (std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 0}}));
        }
    }
    const ProgramGrid presets = gridOf(GridKind::Preset, {{"05.0", "1.00"}, {"32.1", "2.55"}});
    const auto presetBack =
        parseProgramFile(std::get<QByteArray>(programFile(presets, kHeading)), GridKind::Preset);
    EXPECT_EQ(std::get<ProgramImport>(presetBack).rows,
              (std::vector<QStringList>{{"", "1", "05.0", "1.00"}, {"", "2", "32.1", "2.55"}}));

    // Every reading of at most three decimals comes back as the same float.
    LogValues log{};
    for (int i = 0; i < kLogSamples; ++i) {
        // The factors 37 and 53 share no divisor with 6000 and 10000, so the readings do not
        // repeat within the log: sample 100 has 37.00 V and 5.300 A. Samples 7, 57, 107 and so on
        // have none. The log is full, so this also covers a round trip without an end mark.
        log[0][std::size_t(i)] = i % 50 == 7 ? kNoReading : float(i * 37 % 6000) / 100;
        log[1][std::size_t(i)] = i % 50 == 7 ? kNoReading : float(i * 53 % 10000) / 1000;
    }
    LogValues back{};
    std::int32_t interval = 0;
    applyLogImport(importedLog(std::get<QByteArray>(logFile(kHeading, &log, 60))), back, interval);
    EXPECT_EQ(back, log);
    // The interval is not stored as such; it must be found again from the times in the file.
    EXPECT_EQ(interval, 60);
}

TEST(XlsPages, FileNames) {
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct Case {
        int page;
        QString listText;
        LogView view;
        QString offered;
    };
    // Program pages ignore the list text and use their own prefix with the address. On the log
    // page the chosen name wins; when it is empty or "(Untitle)" the view decides: the live log
    // gets address and time, a loaded one its saved name, and without a view the previous file
    // name stays.
    const Case cases[] = {
        {kProgramPage, "Run1", LogView::Now, "ITP-A07-0001.xls"},
        {kExternalPage, "", LogView::None, "ETP-A07-0001.xls"},
        {kPresetPage, "", LogView::None, "ITM-A07-0001.xls"},
        {kLogPage, "Night", LogView::Now, "Night"},
        {kLogPage, "(Untitle)", LogView::Now, "Now-07-20240305-140709.xls"},
        {kLogPage, "", LogView::Log, "Log-Saved.xls"},
        {kLogPage, "(Untitle)", LogView::None, "previous.xls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.toStdString());
        EXPECT_EQ(offeredExportName(c.page, "07", c.listText, c.view, "Saved", now, "previous.xls"),
                  c.offered);
    }
    // Only the file name is cut, and at its first dot: "a.b.c" becomes "a.xls", while the dot in
    // the folder "data.2007" is left alone, even if the file has no extension.
    EXPECT_EQ(withXlsExtension("/home/u/data.2007/plan.txt"), "/home/u/data.2007/plan.xls");
    EXPECT_EQ(withXlsExtension("data.2007/plan"), "data.2007/plan.xls");
    EXPECT_EQ(withXlsExtension("a.b.c"), "a.xls");
    EXPECT_EQ(baseNameOf("/x.y/Night.run.xls"), "Night");
    EXPECT_EQ(fileNameOf("/x.y/Night.run.xls"), "Night.run.xls");
}

// The answers are queued before each call in the order in which the dialogs will appear, and the
// texts shown can be read afterwards. A test that expects one more question must queue one more
// answer.
class XlsDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString path(const QString& name) const { return folder.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        // A missing file gives a text of its own, so that a test can tell it from an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    // Declared after the dialogs it refers to: members are destroyed in reverse order, so it ends
    // before they do.
    UseDialogs use{dialogs};
    QString dialogName = "previous.xls";
};

TEST_F(XlsDialogsTest, TheExportForcesItsExtensionAndAsksBeforeOverwriting) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("data.2007"));
    const auto content = [] { return FileContent(QByteArray("new\r\n")); };
    dialogs.choosePath(path("data.2007/plan.txt"));
    QString written;
    EXPECT_EQ(exportXlsFile(nullptr, "ITP-A07-0001.xls", content, &dialogName, &written),
              ExportResult::Written);
    EXPECT_EQ(written, path("data.2007/plan.xls"));
    EXPECT_EQ(readFile("data.2007/plan.xls"), "new\r\n");
    // The dialog remembers the path as it was chosen, with ".txt", not the name under which the
    // file was written.
    EXPECT_EQ(dialogName, path("data.2007/plan.txt"));
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].directory, "ITP-A07-0001.xls");

    // No keeps the old file; Yes replaces it.
    writeFile("old.xls", "old bytes");
    // Chosen without its extension, the name still leads to old.xls. The question must therefore
    // test the final name, not the one chosen.
    dialogs.choosePath(path("old"));
    dialogs.answer(platform::Answer::No);
    EXPECT_EQ(exportXlsFile(nullptr, "x.xls", content, &dialogName), ExportResult::Declined);
    EXPECT_EQ(readFile("old.xls"), "old bytes");
    EXPECT_EQ(dialogs.texts().back(), "File 'old.xls' already exist. Overwrte it ?");
    dialogs.choosePath(path("old.xls"));
    dialogs.answer(platform::Answer::Yes);
    EXPECT_EQ(exportXlsFile(nullptr, "x.xls", content, &dialogName), ExportResult::Written);
    EXPECT_EQ(readFile("old.xls"), "new\r\n");

    // A cancel says nothing and keeps the dialog's name.
    dialogs.clearRecord();
    // An empty path is how the dialog reports a cancel.
    dialogs.choosePath(QString());
    dialogName = "kept.xls";
    EXPECT_EQ(exportXlsFile(nullptr, "x.xls", content, &dialogName), ExportResult::Cancelled);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogName, "kept.xls");
}

TEST_F(XlsDialogsTest, AFailedExportLeavesNoFileOrTheOldOneUnchanged) {
    const auto failing = [] { return FileContent(QStringLiteral("Step 2: bad")); };
    dialogs.choosePath(path("fresh.xls"));
    dialogs.answer(platform::Answer::Ok);
    EXPECT_EQ(exportXlsFile(nullptr, "x.xls", failing, &dialogName), ExportResult::Failed);
    EXPECT_FALSE(QFile::exists(path("fresh.xls")));
    EXPECT_EQ(dialogs.texts().back(), "Step 2: bad");

    writeFile("old.xls", "old bytes");
    dialogs.choosePath(path("old.xls"));
    // The order of the answers is fixed: Yes to overwriting, then Ok to the error message.
    // Agreeing to overwrite must not cost the old file when its replacement cannot be made.
    dialogs.answer(platform::Answer::Yes);
    dialogs.answer(platform::Answer::Ok);
    EXPECT_EQ(exportXlsFile(nullptr, "x.xls", failing, &dialogName), ExportResult::Failed);
    EXPECT_EQ(readFile("old.xls"), "old bytes");

    // A folder that cannot be written to.
    dialogs.choosePath(path("missing/folder/x.xls"));
    dialogs.answer(platform::Answer::Ok);
    EXPECT_EQ(exportXlsFile(
                  nullptr, "x.xls", [] { return FileContent(QByteArray("b")); }, &dialogName),
              ExportResult::Failed);
    EXPECT_TRUE(dialogs.texts().back().startsWith("The file \""));
    // The listing would also show a leftover temporary file from any of the three failed exports.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"old.xls"}));
}

// Characters the code page cannot hold are asked about once, after the overwrite question: No
// leaves no file or the old one as it was, Yes writes them as "?".
TEST_F(XlsDialogsTest, AnExportThatLosesCharactersAsksFirst) {
    const QString description = QString::fromUtf8("€ Ω 漢");
    // The export receives the texts along with the finished bytes, because a "?" in the bytes does
    // not show whether it was typed or stands for a lost character.
    const auto make = [&] {
        XlsWriter writer;
        writer.line(addressLine("00", "Lab", description));
        return ExportFile(FileContent(writer.bytes()),
                          {{"the location", "Lab"}, {"the description", description}});
    };
    const QString question =
        "2 characters of the description cannot be written in this file's code page and will be "
        "written as \"?\". Export anyway?";

    dialogs.choosePath(path("fresh.xls"));
    dialogs.answer(platform::Answer::No);
    EXPECT_EQ(exportXlsFile(nullptr, "x.xls", make, &dialogName), ExportResult::Declined);
    // A new file brings just this one question, as there is nothing to overwrite.
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(dialogs.messages().back().buttons, platform::Buttons::YesNo);
    EXPECT_FALSE(QFile::exists(path("fresh.xls")));

    writeFile("old.xls", "old bytes");
    // No has to come first: it must leave the old bytes, which the round with Yes then replaces.
    for (const platform::Answer second : {platform::Answer::No, platform::Answer::Yes}) {
        dialogs.clearRecord();
        dialogs.choosePath(path("old.xls"));
        dialogs.answer(platform::Answer::Yes); // overwrite
        dialogs.answer(second);
        const bool yes = second == platform::Answer::Yes;
        EXPECT_EQ(exportXlsFile(nullptr, "x.xls", make, &dialogName),
                  yes ? ExportResult::Written : ExportResult::Declined);
        EXPECT_EQ(dialogs.texts(),
                  QStringList({"File 'old.xls' already exist. Overwrte it ?", question}));
        // The euro sign is kept as byte 80, and the other two characters become one "?" each,
        // matching the two losses the question named.
        EXPECT_EQ(readFile("old.xls"),
                  yes ? QByteArray("Address:00\tLocation:Lab\tDescription:\x80 ? ?\r\n")
                      : QByteArray("old bytes"));
    }
}

TEST_F(XlsDialogsTest, TheImportReadsTheChosenFileWhole) {
    writeFile("in.xls", "Type:LOG\r\n");
    dialogs.choosePath(path("in.xls"));
    const auto chosen = chooseXlsFile(nullptr, &dialogName);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->bytes, "Type:LOG\r\n");
    EXPECT_TRUE(chosen->error.isEmpty());
    EXPECT_EQ(dialogName, path("in.xls"));

    dialogs.choosePath(path("nothing.xls"));
    // A file that cannot be read still gives a result, with the error in it; only a cancelled
    // dialog gives none. The caller has to check both.
    const auto missing = chooseXlsFile(nullptr, &dialogName);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->error.startsWith("The file \""));

    dialogs.choosePath(QString());
    EXPECT_FALSE(chooseXlsFile(nullptr, &dialogName));
    // Unlike the export, which keeps its name on a cancel, the import's dialog name is the pattern
    // "*.xls" afterwards.
    EXPECT_EQ(dialogName, "*.xls");
}

} // namespace
} // namespace table_store::xls
