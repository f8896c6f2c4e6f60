/*
 * Exercises the database layer against real encrypted files: opening, creating and dropping
 * tables, running SQL, and reading and editing rows through recordsets. The fixture gives each
 * test a new temporary folder and an open database whose SYS table is seeded with five rows, and
 * many expected counts and positions build on those rows. Tests change data through one route, a
 * recordset or SQL text, and often check it through a newly opened recordset, so that the file is
 * tested and not the copy an object holds. Failures are read from the return value (false, null or
 * -1) and from the Error the caller passes in.
 */
#include "platform/database.h"

#include "tests/support/comma_locale.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <random>

using namespace platform::db;

namespace {

const QString kPassword = QStringLiteral("Secr3t-pw!");

// The seeded settings table that the programs keep.
const std::vector<FieldDef> kSysFields = {{QStringLiteral("Object"), FieldType::Text, 30},
                                          {QStringLiteral("Property"), FieldType::Text, 30}};
// Tests rely on the number, order and values of these rows. ThumbnailW is at position 1 and
// ThumbnailH at position 2, and the Property "1" occurs exactly twice, which the change count in
// TransactionsAndChangeCounts builds on.
const std::vector<QVariantList> kSysRows = {
    {QStringLiteral("CommPort"), QStringLiteral("1")},
    {QStringLiteral("ThumbnailW"), QStringLiteral("35")},
    {QStringLiteral("ThumbnailH"), QStringLiteral("26")},
    {QStringLiteral("ShowTandL"), QStringLiteral("1")},
    {QStringLiteral("Scale43"), QStringLiteral("N")},
};

// One field of every type, as a saved table or the roster might have them.
const std::vector<FieldDef> kMixedFields = {
    {QStringLiteral("Name"), FieldType::Text, 4},    {QStringLiteral("On"), FieldType::Boolean, 0},
    {QStringLiteral("MaxW"), FieldType::Integer, 0}, {QStringLiteral("MaxT"), FieldType::Long, 0},
    {QStringLiteral("MaxV"), FieldType::Single, 0},  {QStringLiteral("Date"), FieldType::Date, 0},
};

// Collects one field of every row as text, with Null read as an empty string. The walk moves the
// recordset's own position and leaves it after the last row, so a caller that goes on using the
// recordset must move it first.
QStringList column(Recordset& rs, const QString& field) {
    QStringList values;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        values << rs.value(field).toString();
    return values;
}

// Runs the command-line tool on a file with SQL on its standard input (the key never appears
// on a command line). Empty optional when the tool is not installed.
std::optional<QString> runCli(const QString& file, const QString& key, const QString& sql) {
    // Searches the PATH, so the result depends on the machine the tests run on; callers have to
    // deal with the empty optional before they use the text.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {file});
    // The key has to be the first statement, because the tool cannot read an encrypted file before
    // it has one. It is put between single quotes as it is, so a key with an apostrophe in it
    // would break the statement.
    process.write(QStringLiteral("PRAGMA key='%1';\n%2\n").arg(key, sql).toUtf8());
    // The end of its input is what makes the tool quit; without it the wait below would run to its
    // limit.
    process.closeWriteChannel();
    process.waitForFinished(int(QDeadlineTimer(30000).remainingTime()));
    // Error messages are joined to the normal output, so a failed statement shows up as unexpected
    // text when a caller compares the lines.
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The order of the members matters. The path is built from the folder, so the folder comes first,
// and the database comes last so that it is destroyed, and its file closed, before the temporary
// folder is removed.
class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("VKT.DB"));
    std::unique_ptr<Database> db;

    void SetUp() override {
        Error error;
        db = Database::open(file, kPassword, true, &error);
        // A fatal failure here keeps the test body from running, so tests may use the database
        // without checking it again.
        ASSERT_TRUE(db) << error.message.toStdString();
        ASSERT_TRUE(db->createTable(QStringLiteral("SYS"), kSysFields, kSysRows, &error))
            << error.message.toStdString();
    }

    // Opens a table and records a test failure when that does not work. The check does not end the
    // test, since a function that returns a value cannot use ASSERT, so a null pointer can still
    // reach the caller.
    std::unique_ptr<Recordset> open(const QString& table) {
        Error error;
        auto rs = db->openTable(table, &error);
        EXPECT_TRUE(rs) << error.message.toStdString();
        return rs;
    }

    // Counts through a recordset opened for the purpose, so the number comes from the database and
    // not from what another recordset remembers. A table that cannot be opened gives -1, which no
    // expected count equals.
    int rowCount(const QString& table) {
        auto rs = open(table);
        return rs ? rs->recordCount() : -1;
    }
};

TEST_F(DatabaseTest, CreatesAnEncryptedFileAndReopensIt) {
    // Closing the connection first makes the bytes read below those of a finished file.
    db.reset();
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // An empty file would pass the two checks below without proving anything.
    EXPECT_GT(bytes.size(), 0);
    // An unencrypted SQLite file starts with this text, and it would show the seeded value
    // CommPort in the clear.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("CommPort"));
    raw.close();

    Error error;
    // With creation off, success means that the existing file was read, and the rows checked below
    // must come from it.
    db = Database::open(file, kPassword, false, &error);
    ASSERT_TRUE(db) << error.message.toStdString();
    EXPECT_EQ(db->path(), file);
    auto rs = open(QStringLiteral("SYS"));
    EXPECT_EQ(column(*rs, QStringLiteral("Object")),
              QStringList({"CommPort", "ThumbnailW", "ThumbnailH", "ShowTandL", "Scale43"}));

    // A new file that has no table yet still needs its password.
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    // The returned database is a temporary that is gone at the end of this statement, so the next
    // line opens a closed file and can only fail because of its password.
    ASSERT_TRUE(Database::open(empty, kPassword, true, &error));
    EXPECT_FALSE(Database::open(empty, QStringLiteral("other"), false, &error));
}

// Runs bad files and bad passwords through Database::open and checks three things for each: there
// is no database, the message names the path but no password, and the disk is as it was before.
TEST_F(DatabaseTest, OpenFailuresGiveAClearErrorWithoutThePassword) {
    db.reset();
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(7);
    QByteArray noise(8192, '\0');
    for (char& c : noise)
        c = char(random());
    QFile valid(file);
    ASSERT_TRUE(valid.open(QIODevice::ReadOnly));
    // The first 512 bytes of a real database: the start is genuine, but the rest of the file is
    // missing.
    const QByteArray truncated = valid.read(512);
    valid.close();

    const struct {
        const char* name;
        QByteArray content; // written to a file of that name first, unless empty
        QString password;
        // Creation is allowed for the noise file to show that an existing file is not overwritten
        // by a new one, and for the missing folder to show that the open still fails there.
        bool create;
    } cases[] = {
        {"VKT.DB", {}, QStringLiteral("wrong-pw"), false},
        {"VKT.DB", {}, QString(), false},
        {"noise.db", noise, kPassword, true},
        {"text.db", QByteArray("not a database at all\n").repeated(100), kPassword, false},
        {"truncated.db", truncated, kPassword, false},
        {"missing.db", {}, kPassword, false},
        {"no/such/folder.db", {}, kPassword, true},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (!c.content.isEmpty()) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.content);
        }
        // Read from the disk and not taken from the case, because the VKT.DB cases have no content
        // of their own but do have a file. An empty result stands for a file that does not exist.
        const QByteArray before = QFile::exists(path) ? [&] {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            return in.readAll();
        }() : QByteArray();
        Error error;
        EXPECT_FALSE(Database::open(path, c.password, c.create, &error)) << c.name;
        EXPECT_FALSE(error.message.isEmpty()) << c.name;
        EXPECT_TRUE(error.message.contains(path)) << error.message.toStdString();
        EXPECT_FALSE(error.message.contains(kPassword)) << error.message.toStdString();
        // Every string contains the empty string, so this check would fail for the case without a
        // password whatever the message said.
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(error.message.contains(c.password)) << error.message.toStdString();
        }
        // A file that cannot be opened is left exactly as it was, and none is left behind.
        QFile after(path);
        // Nothing was there before, so the failed open must not leave a new file behind.
        if (before.isEmpty()) {
            EXPECT_FALSE(after.exists()) << c.name;
        } else {
            ASSERT_TRUE(after.open(QIODevice::ReadOnly));
            EXPECT_EQ(after.readAll(), before) << c.name;
        }
    }
}

// Checks the file format against an independent program in both directions: first a file made by
// the tool is opened here, then a file made here is read by the tool.
TEST_F(DatabaseTest, FilesOfTheCommandLineToolOpenBothWays) {
    db.reset();
    const QString cliFile = dir.filePath(QStringLiteral("cli.db"));
    // The declared SQL types are what the field types are derived from below: TEXT(10) becomes
    // Text of size 10, SMALLINT becomes Integer and REAL becomes Single. The doubled apostrophe is
    // SQL's way to write one inside a text.
    const auto made = runCli(cliFile, kPassword,
                             QStringLiteral("CREATE TABLE T (Name TEXT(10), N SMALLINT, V REAL);\n"
                                            "INSERT INTO T VALUES ('it''s', -5, 3.3);"));
    if (!made)
        GTEST_SKIP() << "sqlcipher command-line tool not installed";
    Error error;
    db = Database::open(cliFile, kPassword, false, &error);
    ASSERT_TRUE(db) << error.message.toStdString();
    const std::vector<FieldDef> fields = db->fields(QStringLiteral("T"));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].type, FieldType::Text);
    EXPECT_EQ(fields[0].size, 10);
    EXPECT_EQ(fields[1].type, FieldType::Integer);
    EXPECT_EQ(fields[2].type, FieldType::Single);
    auto rs = open(QStringLiteral("T"));
    EXPECT_EQ(rs->value(QStringLiteral("Name")), QVariant(QStringLiteral("it's")));
    EXPECT_EQ(rs->value(QStringLiteral("N")), QVariant(-5));
    // SQLite keeps a REAL as a double, while a Single field hands back a float, so the expected
    // value is 3.3f and not 3.3.
    EXPECT_EQ(rs->value(QStringLiteral("V")), QVariant(3.3f));
    rs.reset();
    db.reset();

    // And the other way: our file, read by the tool with the same key and refused with another.
    db = Database::open(file, kPassword, false, &error);
    ASSERT_TRUE(db);
    {
        auto sys = open(QStringLiteral("SYS"));
        ASSERT_TRUE(sys->findFirst(QStringLiteral("Object"), QStringLiteral("ThumbnailW")));
        sys->edit();
        // Property is a text field, so the number is stored as the text "40.5", which the tool
        // prints below.
        sys->setValue(QStringLiteral("Property"), 40.5f);
        ASSERT_TRUE(sys->update(&error)) << error.message.toStdString();
    }
    db.reset();
    const QString sql = QStringLiteral("SELECT Object || '=' || Property FROM SYS;");
    // The tool ends each row with a line break; skipping empty parts drops the empty piece after
    // the last one.
    EXPECT_EQ(runCli(file, kPassword, sql)->split(u'\n', Qt::SkipEmptyParts),
              QStringList(
                  {"CommPort=1", "ThumbnailW=40.5", "ThumbnailH=26", "ShowTandL=1", "Scale43=N"}));
    // The wrong key must not give up a single row; what the tool says about it does not matter
    // here.
    EXPECT_FALSE(runCli(file, QStringLiteral("wrong"), sql)->contains(QStringLiteral("CommPort")));
}

// Writes the limits of each type, a row with Nulls, and all three kinds of date value, then checks
// that the declared fields and the values come back with the same types.
TEST_F(DatabaseTest, FieldsKeepTheirDeclaredTypesAndValues) {
    Error error;
    const QDateTime stamp(QDate(2024, 5, 17), QTime(13, 45, 10));
    // The lowest 32-bit number is written as -2147483647 - 1 because 2147483648 does not fit an
    // int, so its negation would have a wider type. The Date field is given a date, a time and a
    // date with a time in turn.
    const std::vector<QVariantList> seeds = {
        {QStringLiteral("ab"), true, -32768, 2147483647, 3.3f, QDate(2024, 5, 17)},
        {QVariant(), false, 32767, -2147483647 - 1, 40.5, QTime(13, 45, 10)},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), stamp},
    };
    ASSERT_TRUE(db->createTable(QStringLiteral("Mixed"), kMixedFields, seeds, &error))
        << error.message.toStdString();

    const std::vector<FieldDef> fields = db->fields(QStringLiteral("Mixed"));
    ASSERT_EQ(fields.size(), kMixedFields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, kMixedFields[i].name);
        EXPECT_EQ(fields[i].type, kMixedFields[i].type) << i;
        EXPECT_EQ(fields[i].size, kMixedFields[i].size) << i;
    }

    auto rs = open(QStringLiteral("Mixed"));
    ASSERT_EQ(rs->recordCount(), 3);
    // Equal to the seeds except for 40.5, which goes in as a double and comes back as a float,
    // since the field is a Single.
    const std::vector<QVariantList> expected = {
        {QStringLiteral("ab"), true, -32768, 2147483647, 3.3f, QDate(2024, 5, 17)},
        {QVariant(), false, 32767, -2147483647 - 1, 40.5f, QTime(13, 45, 10)},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), stamp},
    };
    for (int row = 0; row < 3; ++row) {
        // The position is absolute and counts from 0; it is not a step from the current row.
        rs->move(row);
        for (int col = 0; col < int(kMixedFields.size()); ++col) {
            const QVariant got = rs->value(col);
            const QVariant& want = expected[size_t(row)][col];
            EXPECT_EQ(got.isNull(), want.isNull()) << row << "," << col;
            if (!want.isNull()) {
                // The types are compared on their own because QVariant treats numbers of different
                // types as equal: an int 1 equals a double 1.0.
                EXPECT_EQ(got.metaType(), want.metaType()) << row << "," << col;
                EXPECT_EQ(got, want) << row << "," << col;
            }
        }
    }
    // Dates are ISO text in the file.
    auto raw =
        db->openQuery(QStringLiteral("SELECT CAST(\"Date\" AS TEXT) AS d FROM Mixed"), {}, &error);
    // The cast gives the stored text itself, before any conversion to a date type. Each value
    // keeps only the parts it was given, so the time alone has no date in front of it.
    ASSERT_TRUE(raw);
    EXPECT_EQ(column(*raw, QStringLiteral("d")),
              QStringList({"2024-05-17", "13:45:10", "2024-05-17 13:45:10"}));
}

// A table is created with all of its seed rows or not at all, and the message points to the field
// or the fault that stopped it.
TEST_F(DatabaseTest, ATableWhoseSeedRowsFailIsNotCreated) {
    const std::vector<FieldDef> fields = {{QStringLiteral("AddressID"), FieldType::Text, 4},
                                          {QStringLiteral("MaxW"), FieldType::Integer, 0},
                                          {QStringLiteral("MaxT"), FieldType::Long, 0},
                                          {QStringLiteral("MaxV"), FieldType::Single, 0},
                                          {QStringLiteral("Connect"), FieldType::Boolean, 0}};
    // Each bad row breaks one rule: "10.00" has five characters for a field of four, 40000 is
    // above 32767, 3e9 is above 2147483647, two texts do not convert, and the last row has six
    // values for five fields.
    const struct {
        const char* name;
        QVariantList badRow;
        const char* inMessage;
    } cases[] = {
        {"text too long", {QStringLiteral("10.00")}, "AddressID"},
        {"16-bit overflow", {QStringLiteral("00"), 40000}, "MaxW"},
        {"32-bit overflow", {QStringLiteral("00"), 0, 3e9}, "MaxT"},
        {"not a number", {QStringLiteral("00"), 0, 0, QStringLiteral("abc")}, "MaxV"},
        {"not a truth value", {QStringLiteral("00"), 0, 0, 1, QStringLiteral("maybe")}, "Connect"},
        {"too many values", {QStringLiteral("00"), 0, 0, 1, true, 6}, "more values"},
    };
    for (const auto& c : cases) {
        // A good row goes first, so a creation that merely stopped at the bad one would leave a
        // table with one row behind.
        const std::vector<QVariantList> seeds = {{QStringLiteral("00"), 200, 180, 40, false},
                                                 c.badRow};
        Error error;
        EXPECT_FALSE(db->createTable(QStringLiteral("MultiPS"), fields, seeds, &error)) << c.name;
        EXPECT_TRUE(error.message.contains(QLatin1String(c.inMessage)))
            << c.name << ": " << error.message.toStdString();
        EXPECT_FALSE(db->hasTable(QStringLiteral("MultiPS"))) << c.name;
        EXPECT_EQ(db->tableNames(), QStringList({"SYS"})) << c.name;
    }
    // Inside a transaction of the caller, a failed creation undoes only itself.
    Error error;
    // The failed creation must not end the caller's transaction or undo its earlier work. The
    // deleted row therefore stays deleted and the commit succeeds, which leaves 5 - 1 = 4 rows.
    ASSERT_TRUE(db->begin(&error));
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM SYS WHERE Object = ?"),
                          {QStringLiteral("Scale43")}, &error),
              1);
    EXPECT_FALSE(db->createTable(QStringLiteral("MultiPS"), fields, {cases[0].badRow}, &error));
    ASSERT_TRUE(db->commit(&error)) << error.message.toStdString();
    EXPECT_EQ(rowCount(QStringLiteral("SYS")), 4);
    EXPECT_FALSE(db->hasTable(QStringLiteral("MultiPS")));

    // The name is still free after all those failures. The row gives four values for five fields,
    // which is allowed, unlike a row with too many.
    ASSERT_TRUE(db->createTable(QStringLiteral("MultiPS"), fields,
                                {{QStringLiteral("31"), 200, 180, 40}}, &error))
        << error.message.toStdString();
    EXPECT_EQ(rowCount(QStringLiteral("MultiPS")), 1);
}

TEST_F(DatabaseTest, TableNamesAndTheirComparison) {
    Error error;
    for (const char* name : {"MultiPS", "DescriptionT"})
        ASSERT_TRUE(db->createTable(QString::fromUtf8(name), kSysFields, {}, &error));
    // Tables are listed in the order of their creation and in the spelling they were created with.
    EXPECT_EQ(db->tableNames(), QStringList({"SYS", "MultiPS", "DescriptionT"}));
    // Names match without regard to case, but only as a whole: "multips" finds MultiPS and "Multi"
    // does not. For the same reason "sys" below cannot be created beside SYS.
    EXPECT_TRUE(db->hasTable(QStringLiteral("multips")));
    EXPECT_FALSE(db->hasTable(QStringLiteral("Multi")));
    EXPECT_FALSE(db->createTable(QStringLiteral("sys"), kSysFields, {}, &error));
    EXPECT_FALSE(db->createTable(QStringLiteral(" "), kSysFields, {}, &error));
    EXPECT_FALSE(db->createTable(QStringLiteral("NoFields"), {}, {}, &error));
    ASSERT_TRUE(db->dropTable(QStringLiteral("MultiPS"), &error));
    EXPECT_EQ(db->tableNames(), QStringList({"SYS", "DescriptionT"}));
    // Dropping a table that is no longer there is an error that names it, not a silent success.
    EXPECT_FALSE(db->dropTable(QStringLiteral("MultiPS"), &error));
    EXPECT_TRUE(error.message.contains(QStringLiteral("MultiPS")));
}

TEST_F(DatabaseTest, OddNamesAreQuotedIdentifiers) {
    // Each entry serves as the name of a table and of a field in it, so quoting has to work in
    // both places. They cover blanks, quotes, statement separators, brackets, letters outside
    // ASCII and an SQL keyword.
    const char* names[] = {"P_Run 1",
                           "Quote\"d",
                           "semi;colon",
                           "x'); DROP TABLE SYS; --",
                           "L_\u00C4\u00D6\u540D\u524D",
                           "[bracket]",
                           "E_\"\"",
                           "select",
                           "rowid"}; // a field of that name hides the row id
    for (const char* n : names) {
        const QString name = QString::fromUtf8(n);
        const std::vector<FieldDef> fields = {{QStringLiteral("Date"), FieldType::Text, 10},
                                              {name, FieldType::Long, 0}};
        Error error;
        ASSERT_TRUE(db->createTable(name, fields, {{QStringLiteral("today"), 7}}, &error))
            << n << ": " << error.message.toStdString();
        EXPECT_TRUE(db->tableNames().contains(name)) << n;
        EXPECT_EQ(db->fields(name)[1].name, name) << n;
        auto rs = open(name);
        ASSERT_TRUE(rs) << n;
        EXPECT_EQ(rs->value(name), QVariant(7)) << n;
        // SQL text written by hand has to pass names through quoteIdentifier; values go in as
        // parameters instead.
        EXPECT_EQ(db->execute(QStringLiteral("UPDATE %1 SET %2 = ?")
                                  .arg(quoteIdentifier(name), quoteIdentifier(name)),
                              {8}, &error),
                  1)
            << n;
        // The row was changed by SQL behind the recordset's back, so it is read again before the
        // edit.
        ASSERT_TRUE(rs->requery(&error));
        rs->edit();
        rs->setValue(name, 9);
        EXPECT_TRUE(rs->update(&error)) << n << ": " << error.message.toStdString();
        EXPECT_EQ(rs->value(name), QVariant(9)) << n;
        rs.reset();
        ASSERT_TRUE(db->dropTable(name, &error)) << n;
    }
    // SYS still has its five rows, so no name was run as SQL, not even the one that spells out a
    // DROP TABLE.
    EXPECT_EQ(db->tableNames(), QStringList({"SYS"}));
    EXPECT_EQ(rowCount(QStringLiteral("SYS")), 5);
    // A quote inside a name is doubled and the whole is put in quotes: a"b becomes "a""b".
    EXPECT_EQ(quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

// Stores the same difficult texts by both routes, a recordset and bound SQL parameters, and
// expects them back unchanged. The Object value "rs" or "sql" tells the two sets of rows apart.
TEST_F(DatabaseTest, InjectionShapedValuesAreStoredVerbatim) {
    const QStringList values = {QStringLiteral("'; DROP TABLE SYS; --"),
                                QStringLiteral("Robert'); DELETE FROM SYS; --"),
                                QStringLiteral("\"quoted\""),
                                QStringLiteral("%_*?"),
                                QStringLiteral("back\\slash"),
                                QString(),
                                QStringLiteral("\u540D\u524D \u00E9"),
                                QStringLiteral("line\nbreak")};
    auto rs = open(QStringLiteral("SYS"));
    Error error;
    for (const QString& value : values) {
        rs->addNew();
        rs->setValue(QStringLiteral("Object"), QStringLiteral("rs"));
        rs->setValue(QStringLiteral("Property"), value);
        ASSERT_TRUE(rs->update(&error)) << error.message.toStdString();
        ASSERT_EQ(db->execute(QStringLiteral("INSERT INTO SYS (Object, Property) VALUES (?, ?)"),
                              {QStringLiteral("sql"), value}, &error),
                  1);
    }
    auto check = db->openQuery(QStringLiteral("SELECT Property FROM SYS WHERE Object = ?"),
                               {QStringLiteral("rs")}, &error);
    ASSERT_TRUE(check);
    EXPECT_EQ(column(*check, QStringLiteral("Property")), values);
    check = db->openQuery(QStringLiteral("SELECT Property FROM SYS WHERE Object = ?"),
                          {QStringLiteral("sql")}, &error);
    EXPECT_EQ(column(*check, QStringLiteral("Property")), values);
    ASSERT_TRUE(rs->requery(&error));
    for (const QString& value : values) {
        // The search compares plain text. The entry with % and * must not act as a pattern that
        // stops at an earlier row, which the next check on the value would show.
        EXPECT_TRUE(rs->findFirst(QStringLiteral("Property"), value)) << value.toStdString();
        EXPECT_EQ(rs->value(QStringLiteral("Property")).toString(), value);
    }
    // Eight values stored by two routes on top of the five seeded rows make 5 + 2 * 8 = 21.
    EXPECT_EQ(rowCount(QStringLiteral("SYS")), 5 + 2 * int(values.size()));

    // A second statement in one text is refused, not run.
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM SYS WHERE Object = ?; DROP TABLE SYS"),
                          {QStringLiteral("rs")}, &error),
              -1);
    EXPECT_FALSE(error.message.isEmpty());
    EXPECT_FALSE(db->openQuery(QStringLiteral("SELECT * FROM SYS; DELETE FROM SYS"), {}, &error));
    // The count is the same as before, so the first statement of each refused text was not run
    // either.
    EXPECT_EQ(rowCount(QStringLiteral("SYS")), 5 + 2 * int(values.size()));
    // A placeholder without a value is an error; it is not taken as Null.
    EXPECT_EQ(db->execute(QStringLiteral("SELECT * FROM SYS WHERE Object = ?"), {}, &error), -1);
}

// Walks over both ends of the rows. There is one position before the first row and one after the
// last, values read as Null there, and further moves outward do not go beyond them.
TEST_F(DatabaseTest, RecordsetNavigation) {
    auto rs = open(QStringLiteral("SYS"));
    const auto object = [&] { return rs->value(QStringLiteral("Object")).toString(); };
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(rs->fieldNames(), QStringList({"Object", "Property"}));
    EXPECT_FALSE(rs->bof());
    EXPECT_FALSE(rs->eof());
    EXPECT_EQ(object(), QStringLiteral("CommPort"));
    rs->moveLast();
    EXPECT_EQ(object(), QStringLiteral("Scale43"));
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->value(0).isNull());
    // A second step past the end changes nothing, so one movePrevious is enough to get back to the
    // last row.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    rs->movePrevious();
    EXPECT_EQ(object(), QStringLiteral("Scale43"));
    rs->move(1);
    EXPECT_EQ(object(), QStringLiteral("ThumbnailW"));
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_FALSE(rs->eof());
    rs->moveNext();
    EXPECT_EQ(object(), QStringLiteral("CommPort"));
    // An unknown field name, or an index beyond the two fields, reads as Null and does not fail.
    EXPECT_TRUE(rs->value(QStringLiteral("NoSuchField")).isNull());
    EXPECT_TRUE(rs->value(7).isNull());

    Error error;
    ASSERT_TRUE(db->createTable(QStringLiteral("Empty"), kSysFields, {}, &error));
    auto empty = open(QStringLiteral("Empty"));
    EXPECT_EQ(empty->recordCount(), 0);
    // Without rows both ends are reported at once, and moving to the last row does not change
    // that.
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    empty->moveLast();
    EXPECT_TRUE(empty->bof() && empty->eof());
}

TEST_F(DatabaseTest, FindFirstComparesAsTheDatabaseDoes) {
    Error error;
    ASSERT_TRUE(db->createTable(QStringLiteral("Mixed"), kMixedFields,
                                {{QStringLiteral("a"), true, 5, 7, 3.3f},
                                 {QStringLiteral("b"), false, 6, 8, 40.0f, QDate(2024, 1, 2)}},
                                &error));
    auto rs = open(QStringLiteral("Mixed"));
    // The value is brought to the field's type before comparing: the text "6" finds the number 6,
    // and the double 3.3 finds the row seeded with 3.3f, although that float widened to a double
    // is not 3.3. Null finds a Null field, which "=" in SQL would not. A value that does not
    // convert, or an unknown field, is simply not found.
    const struct {
        const char* field;
        QVariant value;
        int row; // -1: not found
    } cases[] = {
        {"Name", QStringLiteral("B"), 1},
        {"MaxW", QStringLiteral("6"), 1},
        {"MaxW", 5.0, 0},
        {"MaxV", 3.3, 0},
        {"MaxV", 40, 1},
        {"On", false, 1},
        {"Date", QVariant(), 0},
        {"Date", QStringLiteral("2024-01-02"), 1},
        {"Name", QStringLiteral("c"), -1},
        {"MaxW", QStringLiteral("x"), -1},
        {"NoSuchField", 1, -1},
        {"name", QStringLiteral("a"), 0},
    };
    for (const auto& c : cases) {
        // Starting on the last row shows that the search begins at the first row: a search onward
        // from here would miss the matches in row 0.
        rs->moveLast();
        const bool found = rs->findFirst(QString::fromUtf8(c.field), c.value);
        EXPECT_EQ(found, c.row >= 0) << c.field;
        if (found) {
            // MaxT holds 7 in row 0 and 8 in row 1, so it tells which row was found.
            EXPECT_EQ(rs->value(QStringLiteral("MaxT")), QVariant(7 + c.row)) << c.field;
        } else {
            EXPECT_TRUE(rs->eof()) << c.field;
        }
    }
    // Text compares without regard to ASCII case, in SQL as in findFirst.
    auto sys = db->openQuery(QStringLiteral("SELECT * FROM SYS WHERE Object = ?"),
                             {QStringLiteral("commport")}, &error);
    ASSERT_TRUE(sys);
    EXPECT_EQ(sys->recordCount(), 1);
    EXPECT_TRUE(sys->findFirst(QStringLiteral("Object"), QStringLiteral("COMMPORT")));
}

// One recordset goes through adding, changing, cancelling and deleting. The steps build on each
// other, so the expected rows at each point depend on everything before it.
TEST_F(DatabaseTest, AddEditUpdateAndDelete) {
    auto rs = open(QStringLiteral("SYS"));
    Error error;
    rs->move(2); // ThumbnailH
    rs->addNew();
    rs->setValue(QStringLiteral("Object"), QStringLiteral("Language"));
    rs->setValue(QStringLiteral("Property"), 0);
    // A value that was set can be read back before update(), already in the field's type: the
    // number 0 reads as the text "0".
    EXPECT_EQ(rs->value(QStringLiteral("Property")), QVariant(QStringLiteral("0")));
    ASSERT_TRUE(rs->update(&error)) << error.message.toStdString();
    EXPECT_EQ(rs->recordCount(), 6);
    // Adding a row does not move the recordset: after update() the row that was current before
    // addNew() is current again, although the count includes the new one.
    EXPECT_EQ(rs->value(QStringLiteral("Object")), QVariant(QStringLiteral("ThumbnailH")));
    EXPECT_EQ(column(*open(QStringLiteral("SYS")), QStringLiteral("Object")).last(),
              QStringLiteral("Language"));

    ASSERT_TRUE(rs->findFirst(QStringLiteral("Object"), QStringLiteral("CommPort")));
    rs->edit();
    rs->setValue(QStringLiteral("Property"), 3);
    ASSERT_TRUE(rs->update(&error));
    EXPECT_EQ(rs->value(QStringLiteral("Property")), QVariant(QStringLiteral("3")));

    rs->edit();
    rs->setValue(QStringLiteral("Property"), 4);
    rs->cancelUpdate();
    rs->edit();
    rs->setValue(QStringLiteral("Property"), 5);
    rs->moveNext(); // a move discards the edit
    EXPECT_FALSE(rs->update(&error));
    auto other = open(QStringLiteral("SYS"));
    // Only the 3 was saved. The 4 was cancelled and the 5 was dropped by the move, while the last
    // value belongs to the added Language row.
    EXPECT_EQ(column(*other, QStringLiteral("Property")),
              QStringList({"3", "35", "26", "1", "N", "0"}));

    // The deleted row stays current, reading Null, and the next move goes to the row after it.
    rs->move(1);
    ASSERT_TRUE(rs->remove(&error));
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_TRUE(rs->value(QStringLiteral("Object")).isNull());
    // The current row is already deleted, so there is nothing left to remove, and the failure does
    // not touch the next row.
    EXPECT_FALSE(rs->remove(&error));
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("Object")), QVariant(QStringLiteral("ThumbnailH")));
    rs->moveLast();
    ASSERT_TRUE(rs->remove(&error));
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(column(*open(QStringLiteral("SYS")), QStringLiteral("Object")),
              QStringList({"CommPort", "ThumbnailH", "ShowTandL", "Scale43"}));

    // A new row added at the end of the rows leaves the recordset after its last row.
    rs->addNew();
    rs->setValue(QStringLiteral("Object"), QStringLiteral("Extra"));
    ASSERT_TRUE(rs->update(&error));
    EXPECT_TRUE(rs->eof());
    // The added row belongs to the recordset at once, without a requery. Its Property was never
    // set and is therefore Null.
    rs->moveLast();
    EXPECT_EQ(rs->value(QStringLiteral("Object")), QVariant(QStringLiteral("Extra")));
    EXPECT_TRUE(rs->value(QStringLiteral("Property")).isNull());
    // Neither edit() nor addNew() came before this, so there is no row under change to take the
    // value.
    EXPECT_FALSE(rs->setValue(QStringLiteral("Object"), QStringLiteral("x"), &error));

    // A refused value stops counting once the field is set to one it takes.
    rs->edit();
    rs->setValue(QStringLiteral("Property"), QString(31, u'x'));
    // The field takes 30 characters and this text has 31. The failed update keeps the edit open,
    // so the value can be corrected and saved without another edit(). The correction also shows
    // that field names ignore case.
    EXPECT_FALSE(rs->update(&error));
    rs->setValue(QStringLiteral("property"), QString(30, u'x'));
    EXPECT_TRUE(rs->update(&error)) << error.message.toStdString();
}

TEST_F(DatabaseTest, ValuesAFieldCannotTakeAreRefused) {
    Error error;
    ASSERT_TRUE(db->createTable(QStringLiteral("Mixed"), kMixedFields,
                                {{QStringLiteral("a"), true, 5, 7, 3.3f}}, &error));
    // Fractions are rounded to the nearest whole number, and halves to the even one: 2.5 gives 2
    // and 3.5 gives 4. The range is checked after rounding, so 32767.5 becomes 32768 and is
    // refused. 1e39 is finite as a double but too large for a float, and February 30 is refused
    // while February 29 of a leap year is taken.
    const struct {
        const char* field;
        QVariant value;
        bool accepted;
        QVariant stored;
    } cases[] = {
        {"Name", QStringLiteral("10.00"), false, {}},
        {"Name", QStringLiteral("10.0"), true, QStringLiteral("10.0")},
        {"Name", 12345, false, {}},
        {"MaxW", 32768, false, {}},
        {"MaxW", -32769, false, {}},
        {"MaxW", 32767, true, 32767},
        {"MaxW", -32768.0, true, -32768},
        {"MaxW", 2.5, true, 2},
        {"MaxW", QStringLiteral("3.5"), true, 4},
        {"MaxW", 32767.5, false, {}},
        {"MaxW", QStringLiteral("abc"), false, {}},
        {"MaxT", 2147483648.0, false, {}},
        {"MaxT", qlonglong(-2147483648LL), true, -2147483647 - 1},
        {"MaxV", 1e39, false, {}},
        {"MaxV", std::numeric_limits<double>::quiet_NaN(), false, {}},
        {"MaxV", QStringLiteral("40.5"), true, 40.5f},
        {"On", QStringLiteral("maybe"), false, {}},
        {"On", QStringLiteral("True"), true, true},
        {"On", 0, true, false},
        {"Date", QStringLiteral("not a date"), false, {}},
        {"Date", QStringLiteral("2024-02-30"), false, {}},
        {"Date", QStringLiteral("2024-02-29"), true, QDate(2024, 2, 29)},
        {"Name", QVariant(), true, QVariant()},
    };
    auto rs = open(QStringLiteral("Mixed"));
    for (const auto& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        // The row carries over from case to case, so the value to compare with is read anew each
        // time.
        const QVariant before = rs->value(field);
        // The plain setValue lets update() refuse the whole row.
        rs->edit();
        // A valid change to a second field. If the row is refused it must not be saved either,
        // which the check for 99 below shows. When the case is about MaxT itself, the next line
        // replaces this value.
        rs->setValue(QStringLiteral("MaxT"), 99);
        rs->setValue(field, c.value);
        Error updateError;
        EXPECT_EQ(rs->update(&updateError), c.accepted)
            << c.field << " " << c.value.toString().toStdString();
        if (c.accepted) {
            EXPECT_EQ(rs->value(field), c.stored) << c.field;
        } else {
            EXPECT_TRUE(updateError.message.contains(field)) << updateError.message.toStdString();
            rs->cancelUpdate();
            // A new recordset shows what the file holds, independent of the values pending in the
            // one under test.
            auto fresh = open(QStringLiteral("Mixed"));
            EXPECT_EQ(fresh->value(field), before) << c.field;
            EXPECT_NE(fresh->value(QStringLiteral("MaxT")), QVariant(99)) << c.field;
        }
        // The checked setValue refuses at once and keeps the row writable.
        rs->edit();
        Error setError;
        EXPECT_EQ(rs->setValue(field, c.value, &setError), c.accepted) << c.field;
        // Puts MaxT back to 7, so that a 99 found in the next case can only come from that case.
        rs->setValue(QStringLiteral("MaxT"), 7);
        EXPECT_TRUE(rs->update(&error)) << error.message.toStdString();
        EXPECT_EQ(rs->value(QStringLiteral("MaxT")), QVariant(7));
    }
}

// A recordset can be written through when its rows and fields can be traced back to one table.
// Other queries can still be read, but refuse every change.
TEST_F(DatabaseTest, QueryRecordsetsWriteBackWhenTheyReadOneTable) {
    Error error;
    auto one = db->openQuery(QStringLiteral("select * from SYS where Object = ?"),
                             {QStringLiteral("ThumbnailW")}, &error);
    ASSERT_TRUE(one) << error.message.toStdString();
    EXPECT_TRUE(one->updatable());
    EXPECT_EQ(one->recordCount(), 1);
    one->edit();
    one->setValue(QStringLiteral("Property"), QStringLiteral("44"));
    ASSERT_TRUE(one->update(&error)) << error.message.toStdString();
    // The new row does not match the query's own condition, and it is added to the table all the
    // same.
    one->addNew();
    one->setValue(QStringLiteral("Object"), QStringLiteral("Language"));
    one->setValue(QStringLiteral("Property"), QStringLiteral("0"));
    ASSERT_TRUE(one->update(&error));
    EXPECT_EQ(column(*open(QStringLiteral("SYS")), QStringLiteral("Property")),
              QStringList({"1", "44", "26", "1", "N", "0"}));

    auto aliased =
        db->openQuery(QStringLiteral("SELECT Property AS P FROM SYS ORDER BY Object"), {}, &error);
    ASSERT_TRUE(aliased);
    EXPECT_TRUE(aliased->updatable());
    // The field goes by its alias. Sorted by Object, CommPort comes first, and its Property is
    // "1".
    EXPECT_EQ(aliased->value(QStringLiteral("P")), QVariant(QStringLiteral("1")));

    // A count, a computed column, distinct values and a join: in each, a result row or field does
    // not stand for one row or field of a single table.
    for (const char* sql : {"SELECT count(*) AS n FROM SYS", "SELECT Object || 'x' FROM SYS",
                            "SELECT DISTINCT Property FROM SYS",
                            "SELECT a.Object FROM SYS a, SYS b WHERE a.Object = b.Object"}) {
        auto rs = db->openQuery(QString::fromUtf8(sql), {}, &error);
        ASSERT_TRUE(rs) << sql << ": " << error.message.toStdString();
        EXPECT_FALSE(rs->updatable()) << sql;
        rs->edit();
        rs->setValue(rs->fieldNames().first(), 1);
        // edit() and setValue() above are called without a check; the refusal has to arrive at the
        // latest here, and remove() refuses too.
        EXPECT_FALSE(rs->update(&error)) << sql;
        EXPECT_FALSE(rs->remove(&error)) << sql;
    }
    EXPECT_FALSE(db->openQuery(QStringLiteral("SELECT * FROM SYS WHERE Object = ?"), {}, &error));
    EXPECT_FALSE(db->openQuery(QStringLiteral("SELECT * FROM Nowhere"), {}, &error));
    EXPECT_TRUE(error.message.contains(QStringLiteral("Nowhere")));
    EXPECT_FALSE(db->openTable(QStringLiteral("Nowhere"), &error));
    EXPECT_TRUE(error.message.contains(QStringLiteral("Nowhere")));
    EXPECT_FALSE(db->openQuery(QStringLiteral("DELETE FROM SYS"), {}, &error));
    // Five seeded rows and the added Language row: the DELETE passed to openQuery was refused
    // without being run.
    EXPECT_EQ(rowCount(QStringLiteral("SYS")), 6);
}

TEST_F(DatabaseTest, RowsAreReadAgainWhenTheyBecomeCurrent) {
    auto first = open(QStringLiteral("SYS"));
    auto second = open(QStringLiteral("SYS"));
    Error error;
    first->edit();
    first->setValue(QStringLiteral("Property"), QStringLiteral("7"));
    ASSERT_TRUE(first->update(&error));
    // The recordset was opened before the change, so the new value shows that moving to a row
    // reads it from the database again.
    second->moveFirst();
    EXPECT_EQ(second->value(QStringLiteral("Property")), QVariant(QStringLiteral("7")));
    ASSERT_TRUE(second->findFirst(QStringLiteral("Property"), QStringLiteral("7")));

    ASSERT_EQ(db->execute(QStringLiteral("DELETE FROM SYS WHERE Object = ?"),
                          {QStringLiteral("ThumbnailW")}, &error),
              1);
    // The deleted row keeps its position until a requery, so position 1 is still ThumbnailW, now
    // reading Null. Later positions therefore do not shift under a recordset in use.
    second->move(1);
    EXPECT_TRUE(second->value(QStringLiteral("Object")).isNull());
    second->edit();
    second->setValue(QStringLiteral("Property"), QStringLiteral("9"));
    // There is no row left to change, and that counts as a failure, not as an update of zero rows.
    EXPECT_FALSE(second->update(&error));
    EXPECT_FALSE(second->findFirst(QStringLiteral("Object"), QStringLiteral("ThumbnailW")));
    ASSERT_TRUE(second->requery(&error));
    // Only the requery drops the deleted row from the count: 5 - 1 = 4.
    EXPECT_EQ(second->recordCount(), 4);
}

TEST_F(DatabaseTest, ARecordsetOutlivingItsDatabaseIsHarmless) {
    auto rs = open(QStringLiteral("SYS"));
    db.reset();
    Error error;
    rs->moveNext();
    // With the database gone this value can only come from the recordset's own copy of the rows.
    // Moving and reading go on working, while everything that needs the connection returns false.
    EXPECT_EQ(rs->value(QStringLiteral("Object")), QVariant(QStringLiteral("ThumbnailW")));
    rs->edit();
    EXPECT_FALSE(rs->update(&error));
    EXPECT_FALSE(rs->remove(&error));
    EXPECT_FALSE(rs->requery(&error));
    EXPECT_FALSE(rs->findFirst(QStringLiteral("Object"), QStringLiteral("Nope")));
}

TEST_F(DatabaseTest, TransactionsAndChangeCounts) {
    Error error;
    const QString insert = QStringLiteral("INSERT INTO SYS (Object, Property) VALUES (?, ?)");
    ASSERT_TRUE(db->begin(&error));
    EXPECT_EQ(db->execute(insert, {QStringLiteral("a"), QStringLiteral("1")}, &error), 1);
    ASSERT_TRUE(db->rollback());
    // The insert reported one changed row, yet after the rollback the table is back to its five.
    EXPECT_EQ(rowCount(QStringLiteral("SYS")), 5);
    ASSERT_TRUE(db->begin(&error));
    EXPECT_EQ(db->execute(insert, {QStringLiteral("a"), QStringLiteral("1")}, &error), 1);
    ASSERT_TRUE(db->commit(&error));
    EXPECT_EQ(rowCount(QStringLiteral("SYS")), 6);
    // The transaction ended with the commit before, so there is none left to commit.
    EXPECT_FALSE(db->commit(&error));

    // Three rows hold "1" at this point: CommPort, ShowTandL and the row "a" committed above.
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE SYS SET Property = ? WHERE Property = ?"),
                          {QStringLiteral("2"), QStringLiteral("1")}, &error),
              3);
    // SQLite's own change counter keeps the 3 of the last UPDATE through statements that change no
    // rows, so 0 here and for the SELECT means that the old count is not passed on.
    EXPECT_EQ(db->execute(QStringLiteral("CREATE TABLE T (x INTEGER)"), {}, &error), 0);
    EXPECT_EQ(db->execute(QStringLiteral("SELECT * FROM SYS"), {}, &error), 0);
    // A failure gives -1, which sets it apart from a statement that ran and changed nothing.
    EXPECT_EQ(db->execute(QStringLiteral("SELEKT 1"), {}, &error), -1);
    EXPECT_FALSE(error.message.isEmpty());
}

TEST_F(DatabaseTest, NumbersAreWrittenWithAPointUnderACommaLocale) {
    const CommaLocale comma;
    // Both checks make sure that the comma is in force, in the C library and in Qt; with a point
    // in either one the test would prove nothing about it.
    ASSERT_TRUE(comma.cLibraryUsesComma());
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    Error error;
    ASSERT_TRUE(
        db->createTable(QStringLiteral("Mixed"), kMixedFields, {{2.5, true, 1, 2, 3.3f}}, &error));
    auto rs = open(QStringLiteral("Mixed"));
    // The number 2.5 goes into a text field, so this is where a comma from the locale would show
    // up.
    EXPECT_EQ(rs->value(QStringLiteral("Name")), QVariant(QStringLiteral("2.5")));
    EXPECT_EQ(rs->value(QStringLiteral("MaxV")), QVariant(3.3f));
    rs->edit();
    rs->setValue(QStringLiteral("MaxV"), QStringLiteral("12.75"));
    EXPECT_TRUE(rs->update(&error)) << error.message.toStdString();
    auto raw = db->openQuery(
        QStringLiteral("SELECT typeof(MaxV) || ' ' || CAST(MaxV AS TEXT) AS v FROM Mixed"), {},
        &error);
    ASSERT_TRUE(raw);
    // typeof shows that the value was stored as a number and not as text. 12.75 has an exact
    // binary form, so passing through a float does not change its digits.
    EXPECT_EQ(raw->value(QStringLiteral("v")), QVariant(QStringLiteral("real 12.75")));
    rs->edit();
    // Text with a comma is refused even where the locale writes numbers that way, so what a field
    // takes does not depend on the user's settings.
    EXPECT_FALSE(rs->setValue(QStringLiteral("MaxV"), QStringLiteral("12,75"), &error));
}

} // namespace
