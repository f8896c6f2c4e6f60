/*
 * Starts the frame on a database in the test's own folder and checks what the start leaves in the
 * file, what it reads back and how it ends when the file cannot be used. Two helpers turn a
 * table's layout and its rows into strings, so whole tables are compared in one step. Settings are
 * read during a start, so the tests of stored values change rows with execute, stop the frame and
 * start it again before they look at controlData.
 */
#include "tests/shell/shell_fixture.h"

#include "shell/control_database.h"
#include "shell/program_start.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace shell_test {
namespace {

using platform::db::FieldType;

// A table's fields written as "Name:Type[size]" joined by commas, to compare with the layout.
QString describeFields(platform::db::Database& db, const QString& table) {
    QStringList parts;
    for (const platform::db::FieldDef& field : db.fields(table)) {
        // The enumerator's number is the index, so the names must stand in the order of FieldType,
        // and a type added there needs its name here.
        static const QStringList kTypes = {"Text", "Boolean", "Integer", "Long", "Single", "Date"};
        QString part = field.name + u':' + kTypes[static_cast<int>(field.type)];
        // The size is written for Text alone: a 30-character Object gives "Object:Text30", a
        // yes/no Connect gives "Connect:Boolean".
        if (field.type == FieldType::Text)
            part += QString::number(field.size);
        parts << part;
    }
    return parts.join(u',');
}

// Every row of a table, each as its values joined by "|" (Null as "<null>").
QStringList tableRows(platform::db::Database& db, const QString& table) {
    platform::db::Error error;
    auto rows = db.openTable(table, &error);
    // An ASSERT cannot stand in a function that returns a value, so a failed opening is recorded
    // here and the caller gets an empty list.
    EXPECT_TRUE(rows) << error.message.toStdString();
    QStringList result;
    if (!rows)
        return result;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        QStringList values;
        for (int column = 0; column < rows->fieldNames().size(); ++column) {
            const QVariant value = rows->value(column);
            // A null QVariant turns into an empty string, so without the marker a Null and an
            // empty text would compare equal.
            values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        result << values.join(u'|');
    }
    return result;
}

using ControlDatabaseTest = ShellTest;

TEST_F(ControlDatabaseTest, FirstStartCreatesTheTablesWithTheirSeedRows) {
    // With no file there beforehand, all that is found later must come from this start.
    ASSERT_FALSE(QFile::exists(path("VKT.DB")));
    startFrame();
    ASSERT_TRUE(QFile::exists(path("VKT.DB")));

    // The fields are joined in table order, so a changed order fails just as a changed type or
    // size does.
    EXPECT_EQ(describeFields(*frame->controlData().Db, "SYS"), "Object:Text30,Property:Text30");
    EXPECT_EQ(describeFields(*frame->controlData().Db, "MultiPS"),
              "AddressID:Text4,Location:Text20,Connect:Boolean,Visible:Boolean,MaxV:Single,"
              "MinV:Single,MaxC:Single,MinC:Single,MaxW:Integer,MinW:Integer,MaxT:Long,MinT:Long,"
              "Description:Text255");
    EXPECT_EQ(describeFields(*frame->controlData().Db, "DescriptionT"),
              "TableName:Text50,TableType:Text8,Address:Text8,Location:Text20,Sampling:Integer,"
              "Date:Date,Time:Date,Description:Text255");

    EXPECT_EQ(tableRows(*frame->controlData().Db, "SYS"),
              QStringList({"CommPort|1", "ThumbnailW|35", "ThumbnailH|26", "ShowTandL|1",
                           "Scale43|N", "Language|0"}));
    const QStringList multi = tableRows(*frame->controlData().Db, "MultiPS");
    // Stops the test here on a wrong row count, because the loop below indexes the list up to 31.
    ASSERT_EQ(multi.size(), 32);
    // Address 5, for example, must give "05|<null>|false|false|40|0|10|0|200|0|180|0|<null>": two
    // digits, then the same limits for each supply.
    for (int address = 0; address < 32; ++address)
        EXPECT_EQ(multi[address], QString::asprintf("%02d", address) +
                                      "|<null>|false|false|40|0|10|0|200|0|180|0|<null>");
    EXPECT_TRUE(tableRows(*frame->controlData().Db, "DescriptionT").isEmpty());

    EXPECT_EQ(frame->controlData().CommPortNo, 1);
    // The seeded 35 and 26 differ from the defaults 20 and 15 that a missing row gives, so these
    // values prove that the rows were read.
    EXPECT_EQ(frame->controlData().ThumbnailW, 35.0f);
    EXPECT_EQ(frame->controlData().ThumbnailH, 26.0f);
    ASSERT_TRUE(frame->controlData().RsSys && frame->controlData().RsMultiPS);
    EXPECT_EQ(frame->controlData().RsMultiPS->recordCount(), 32);
}

// Checks the encryption from outside the program: the sqlcipher tool runs the same query with the
// key and without it, and only the first may succeed.
TEST_F(ControlDatabaseTest, TheFileOpensWithThePasswordOnly) {
    const QString cli = QStandardPaths::findExecutable("sqlcipher");
    if (cli.isEmpty())
        GTEST_SKIP() << "the sqlcipher command-line tool is not installed";
    startFrame();
    stopFrame();

    auto query = [&](const QString& script) {
        QProcess process;
        process.start(cli, {path("VKT.DB")});
        process.write(script.toUtf8());
        // The tool reads its script from standard input and ends when the input ends; left open,
        // it would wait for more until the ten seconds ran out.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(10000));
        return std::pair(process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()));
    };
    const auto [keyedCode, keyedOutput] =
        query("PRAGMA key = '" + kPassword + "';\nSELECT count(*) FROM MultiPS;\n");
    EXPECT_EQ(keyedCode, 0);
    EXPECT_TRUE(keyedOutput.contains("32")) << keyedOutput.toStdString();
    const auto [plainCode, plainOutput] = query("SELECT count(*) FROM MultiPS;\n");
    EXPECT_NE(plainCode, 0);
    EXPECT_FALSE(plainOutput.contains("32"));
}

TEST_F(ControlDatabaseTest, ASecondStartCreatesNothingAndKeepsTheRows) {
    startFrame();
    // Both changes differ from the seeds, so a start that seeded the tables again would bring back
    // port 1 and a Null location and be noticed.
    execute("UPDATE SYS SET Property = '3' WHERE Object = 'CommPort'");
    execute("UPDATE MultiPS SET Location = 'Bench 2' WHERE AddressID = '05'");
    const QStringList tables = frame->controlData().Db->tableNames();
    stopFrame();

    startFrame();
    EXPECT_EQ(frame->controlData().Db->tableNames(), tables);
    EXPECT_EQ(tableRows(*frame->controlData().Db, "SYS").size(), 6);
    EXPECT_EQ(tableRows(*frame->controlData().Db, "MultiPS").size(), 32);
    // The seed rows run from address 00 upward, so index 5 is address 05.
    EXPECT_TRUE(tableRows(*frame->controlData().Db, "MultiPS")[5].startsWith("05|Bench 2|"));
    EXPECT_EQ(frame->controlData().CommPortNo, 3);
}

TEST_F(ControlDatabaseTest, OnlyTheMissingTableIsCreated) {
    startFrame();
    platform::db::Error error;
    // One table is dropped, while the other two stay with a changed and a deleted row. The next
    // start must bring back the table but neither of the two rows' old states.
    ASSERT_TRUE(frame->controlData().Db->dropTable("DescriptionT", &error))
        << error.message.toStdString();
    execute("UPDATE MultiPS SET Description = 'kept' WHERE AddressID = '31'");
    execute("DELETE FROM SYS WHERE Object = 'Scale43'");
    stopFrame();

    startFrame();
    EXPECT_TRUE(frame->controlData().Db->hasTable("DescriptionT"));
    EXPECT_TRUE(tableRows(*frame->controlData().Db, "DescriptionT").isEmpty());
    EXPECT_TRUE(tableRows(*frame->controlData().Db, "MultiPS")[31].endsWith("|kept"));
    EXPECT_FALSE(tableRows(*frame->controlData().Db, "SYS").join(',').contains("Scale43"));
}

// The start-up reads CommPort, ThumbnailW and ThumbnailH; each missing, unreadable or (for the
// port) out-of-range value gives its default for the run, and no row is added.
struct SettingCase {
    // Becomes the suffix of the test's name, so it must be unique and hold letters and digits
    // only.
    const char* name;
    const char* object;
    std::optional<const char*> property; // nothing: the row is deleted
    double expected;
};

class StartSettingsTest : public ShellTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(StartSettingsTest, ReadsTheRowOrGivesTheDefault) {
    const SettingCase& c = GetParam();
    // The first start creates the file with its seed rows, which gives the statements below a row
    // to change; the second start reads the result.
    startFrame();
    // An empty text still counts as a value and is stored; only nullopt deletes the row.
    if (c.property)
        execute(QStringLiteral("UPDATE SYS SET Property = '%1' WHERE Object = '%2'")
                    .arg(*c.property, c.object));
    else
        execute(QStringLiteral("DELETE FROM SYS WHERE Object = '%1'").arg(c.object));
    stopFrame();

    startFrame();
    const QString object = c.object;
    const double read = object == "CommPort"     ? frame->controlData().CommPortNo
                        : object == "ThumbnailW" ? frame->controlData().ThumbnailW
                                                 : frame->controlData().ThumbnailH;
    // Exact comparison works because 40.5 and the whole numbers used have exact float and double
    // forms.
    EXPECT_EQ(read, c.expected);
    EXPECT_EQ(storedSetting(object).has_value(), c.property.has_value()) << "no row is added";
}

// The port is rounded with halves going to the even number, 2.5 to 2 and 3.5 to 4, and must then
// lie in 1 to 16, or it becomes 1. "1e999" is beyond the range of a double and counts as
// unreadable, so the width falls back to 20.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartSettingsTest,
    ::testing::Values(SettingCase{"CommPort16", "CommPort", "16", 16},
                      SettingCase{"CommPortWithBlanks", "CommPort", " 7 ", 7},
                      SettingCase{"CommPortHalfRoundsToEvenDown", "CommPort", "2.5", 2},
                      SettingCase{"CommPortHalfRoundsToEvenUp", "CommPort", "3.5", 4},
                      SettingCase{"CommPortAbove16", "CommPort", "17", 1},
                      SettingCase{"CommPortZero", "CommPort", "0", 1},
                      SettingCase{"CommPortNotANumber", "CommPort", "COM4", 1},
                      SettingCase{"CommPortEmpty", "CommPort", "", 1},
                      SettingCase{"CommPortRowMissing", "CommPort", std::nullopt, 1},
                      SettingCase{"ThumbnailWFraction", "ThumbnailW", "40.5", 40.5},
                      SettingCase{"ThumbnailWNotANumber", "ThumbnailW", "wide", 20},
                      SettingCase{"ThumbnailWTooLarge", "ThumbnailW", "1e999", 20},
                      SettingCase{"ThumbnailWRowMissing", "ThumbnailW", std::nullopt, 20},
                      SettingCase{"ThumbnailH12", "ThumbnailH", "12", 12},
                      SettingCase{"ThumbnailHEmpty", "ThumbnailH", "", 15},
                      SettingCase{"ThumbnailHRowMissing", "ThumbnailH", std::nullopt, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// A database VKT cannot use ends the start with a message that names the file and never shows
// the password, and with a non-zero exit code.
enum class Unusable { WrongPassword, Damaged, FolderMissing };

class UnusableDatabaseTest : public ShellTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableDatabaseTest, StartEndsWithAMessageNamingTheFile) {
    QString file = path("VKT.DB");
    switch (GetParam()) {
    case Unusable::WrongPassword:
        // The file is created under another password, and the usual one is put back after the
        // stop, so the start under test meets a file it has no key for.
        shell::programSettings().databasePassword = QStringLiteral("another-password");
        startFrame();
        stopFrame();
        shell::programSettings().databasePassword = kPassword;
        break;
    case Unusable::Damaged:
        // Two pages' worth of one repeated byte is no database, whichever key is used.
        writeFile("VKT.DB", QByteArray(8192, '\x5a'));
        break;
    case Unusable::FolderMissing:
        shell::programSettings().folder = path("no-such-folder");
        // The expected name moves along with the folder, as the message must name the path that
        // was tried.
        file = path("no-such-folder/VKT.DB");
        break;
    }

    // The answer is queued before the start because the message is shown while startVkt runs.
    dialogs.answer(platform::Answer::Ok);
    EXPECT_EQ(shell::startVkt(makeFrame()), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString text = dialogs.messages().first().text;
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    // Both passwords are looked for, because in the first case the file was made with one and
    // opened with the other.
    EXPECT_FALSE(text.contains(kPassword));
    EXPECT_FALSE(text.contains("another-password"));
    EXPECT_FALSE(frame->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableDatabaseTest,
                         ::testing::Values(Unusable::WrongPassword, Unusable::Damaged,
                                           Unusable::FolderMissing),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                             case Unusable::WrongPassword:
                                 return "WrongPassword";
                             case Unusable::Damaged:
                                 return "Damaged";
                             case Unusable::FolderMissing:
                                 return "FolderMissing";
                             }
                             // No listed value gets here, but the lambda needs a return value
                             // after the switch.
                             return "Unknown";
                         });

} // namespace
} // namespace shell_test
