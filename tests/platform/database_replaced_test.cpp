// The database file replaced by another program while this one runs: while a file dialog is up
// (the databases closed around it) or between two writes, by a file renamed over it or written
// over it in place. What stands there then is never written, nothing is made beside it, every
// write says that the change was not saved, and writes work again once the database is back.

#include "platform/database.h"
#include "platform/dialogs.h"

#include "tests/support/listing_dialogs.h"
#include "tests/support/peer_program.h"
#include "tests/support/qt_printers.h"
#include "tests/support/replaced_database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace platform::db;
using test_support::DatabasePeer;
using test_support::ListingDialogs;
using test_support::Moment;
using test_support::ReplacedDatabase;
using test_support::Replacement;
using test_support::Way;

namespace {

const QString kReplacedPassword = QStringLiteral("replaced-pw");

class ReplacedFileFixture {
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("VKT.DB"));
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> names;

    // The database with its table T and the row "first" in the file itself.
    void openDatabase() {
        ASSERT_TRUE(dir.isValid());
        Error error;
        db = Database::open(file, kReplacedPassword, true, &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        ASSERT_TRUE(db->createTable(QStringLiteral("T"),
                                    {{QStringLiteral("Name"), FieldType::Text}},
                                    {{QStringLiteral("first")}}, &error))
            << error.message.toStdString();
        names = db->openTable(QStringLiteral("T"), &error);
        ASSERT_TRUE(names) << error.message.toStdString();
        const ClosedForFileDialog checkpointed;
    }

    bool add(const QString& name, Error* error) {
        names->addNew();
        names->setValue(QStringLiteral("Name"), name);
        return names->update(error);
    }

    // What another program finds in the file: T's names, then the file's own check.
    QStringList found() {
        DatabasePeer other(file, kReplacedPassword);
        if (other.open() != QLatin1String("opened"))
            return {QStringLiteral("<not opened>")};
        return other.query(QStringLiteral("SELECT Name FROM T ORDER BY rowid")) +
               other.query(QStringLiteral("PRAGMA integrity_check"));
    }

    // A file dialog of this program, cancelled, while `whileUp` happens.
    void fileDialog(const std::function<void()>& whileUp) {
        ListingDialogs dialogs(dir.path());
        dialogs.choosePath(QString());
        dialogs.whileUp = whileUp;
        EXPECT_EQ(dialogs.chooseOpenFile(nullptr, QString(), dir.path(), QString()), QString());
    }
};

using Case = std::tuple<Replacement, Moment, Way>;

class DatabaseReplacedTest : public ReplacedFileFixture, public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { openDatabase(); }
};

TEST_P(DatabaseReplacedTest, WritesSayTheChangeWasNotSavedAndTouchNothingUntilTheDatabaseIsBack) {
    const auto [kind, moment, way] = GetParam();
    Error error;
    // In the log between writes; in the file itself once a dialog has closed the database.
    ASSERT_TRUE(add(QStringLiteral("second"), &error)) << error.message.toStdString();
    ReplacedDatabase other(file, kind, kReplacedPassword, way);
    if (moment == Moment::DuringADialog)
        fileDialog([&] { other.replace(); });
    else
        other.replace();

    for (const QString& attempt : {QStringLiteral("third"), QStringLiteral("fourth")}) {
        SCOPED_TRACE(attempt.toStdString());
        EXPECT_FALSE(add(attempt, &error));
        EXPECT_EQ(error.kind, Error::Kind::FileLost);
        EXPECT_EQ(error.message,
                  QStringLiteral("The row cannot be added to the table \"T\": another program "
                                 "replaced the database file \"%1\" with a file that is not this "
                                 "program's database, and nothing was written to it")
                      .arg(file));
        EXPECT_TRUE(error.fromSharing());
    }
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM T"), {}, &error), -1);
    EXPECT_EQ(error.message,
              QStringLiteral("Another program replaced the database file \"%1\" with a file that "
                             "is not this program's database: nothing was written to it, and "
                             "this change was not saved.")
                  .arg(file));
    EXPECT_TRUE(error.toldWhole());
    // Looked at, read and asked for its tables: still not written.
    EXPECT_EQ(db->tableNames(), QStringList());
    names->moveFirst();
    EXPECT_TRUE(other.untouched());

    other.bringBack();
    ASSERT_TRUE(add(QStringLiteral("fifth"), &error)) << error.message.toStdString();
    // Only a file written over in place loses what its log held, which went with it.
    const bool logKept = !(moment == Moment::BetweenTwoWrites && way == Way::WrittenInPlace);
    EXPECT_EQ(found(), logKept ? QStringList({"first", "second", "fifth", "ok"})
                               : QStringList({"first", "fifth", "ok"}));
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const auto& [kind, moment, way] = info.param;
    return std::string(test_support::nameOf(kind)) + test_support::nameOf(way) +
           test_support::nameOf(moment);
}

INSTANTIATE_TEST_SUITE_P(
    EveryReplacement, DatabaseReplacedTest,
    ::testing::Combine(::testing::Values(Replacement::EmptyFile, Replacement::AnotherPassword,
                                         Replacement::ThisPasswordWithoutTables),
                       ::testing::Values(Moment::DuringADialog, Moment::BetweenTwoWrites),
                       ::testing::Values(Way::RenamedOver, Way::WrittenInPlace)),
    caseName);

class DatabaseStillItsOwnTest : public ReplacedFileFixture, public ::testing::Test {
protected:
    void SetUp() override { openDatabase(); }
};

// The same file, whatever other programs did to its tables meanwhile, is still the database.
TEST_F(DatabaseStillItsOwnTest, ATableAnotherProgramDroppedDuringADialogLeavesItTheDatabase) {
    fileDialog([&] {
        DatabasePeer other(file, kReplacedPassword);
        ASSERT_EQ(other.open(), "opened");
        EXPECT_EQ(other.exec(QStringLiteral("DROP TABLE T; CREATE TABLE T (Name TEXT)")), "ok");
        EXPECT_EQ(other.ask(QStringLiteral("close")), "closed");
    });
    Error error;
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO T (Name) VALUES ('after')"), {}, &error), 1)
        << error.message.toStdString();
    EXPECT_EQ(found(), QStringList({"after", "ok"}));
}

// A copy of the database renamed over it between two writes is the database: the write that
// finds the take-over fails as such, the next goes into the copy, and the log of the file moved
// away is neither copied into it nor left for it.
TEST_F(DatabaseStillItsOwnTest, ACopyRenamedOverItIsOpenedWithoutTheLogOfTheFileMovedAway) {
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    ASSERT_TRUE(QFile::copy(file, copy));
    Error error;
    ASSERT_TRUE(add(QStringLiteral("second"), &error)) << error.message.toStdString();
    ASSERT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()),
              0);

    EXPECT_FALSE(add(QStringLiteral("third"), &error));
    EXPECT_EQ(error.kind, Error::Kind::FilesReplaced);
    ASSERT_TRUE(add(QStringLiteral("fourth"), &error)) << error.message.toStdString();
    EXPECT_EQ(found(), QStringList({"first", "fourth", "ok"}));
}

// A file that cannot be opened at all is told as one: the writes name it until it is back.
TEST_F(DatabaseStillItsOwnTest, AFileGoneBetweenTwoWritesFailsThemAsLostUntilItIsBack) {
    const QString aside = dir.filePath(QStringLiteral("aside.db"));
    ASSERT_TRUE(QFile::rename(file, aside));
    Error error;
    EXPECT_FALSE(add(QStringLiteral("second"), &error));
    EXPECT_EQ(error.kind, Error::Kind::FileLost);
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM T"), {}, &error), -1);
    EXPECT_EQ(error.message,
              QStringLiteral("The database file \"%1\" cannot be opened, and this change was not "
                             "saved.")
                  .arg(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));

    ASSERT_TRUE(QFile::rename(aside, file));
    ASSERT_TRUE(add(QStringLiteral("third"), &error)) << error.message.toStdString();
    EXPECT_EQ(found(), QStringList({"first", "third", "ok"}));
}

} // namespace
