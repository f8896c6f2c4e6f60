// One database file shared with other programs: file dialogs, a program that takes over the
// files of a connection whose locks are gone, and writes that meet a file another program holds.
// The other program is a separate process (the database peer): connections inside one process
// share SQLite's lock bookkeeping and would hide each of these faults.

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"

#include "tests/support/listing_dialogs.h"
#include "tests/support/peer_program.h"
#include "tests/support/qt_printers.h"
#include "tests/support/stepping_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::db;
using test_support::DatabasePeer;
using test_support::ListingDialogs;
using test_support::openAndCloseEveryFile;
using test_support::SteppingClock;

namespace {

const QString kSharedPassword = QStringLiteral("shared-pw");
const std::vector<FieldDef> kFields = {{QStringLiteral("Name"), FieldType::Text, 20}};

class DatabaseSharingTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("VKT.DB"));
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> names;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Error error;
        db = Database::open(file, kSharedPassword, true, &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        ASSERT_TRUE(
            db->createTable(QStringLiteral("T"), kFields, {{QStringLiteral("first")}}, &error))
            << error.message.toStdString();
        names = db->openTable(QStringLiteral("T"), &error);
        ASSERT_TRUE(names) << error.message.toStdString();
    }

    std::unique_ptr<DatabasePeer> peer() {
        auto program = std::make_unique<DatabasePeer>(file, kSharedPassword);
        EXPECT_TRUE(program->started());
        EXPECT_EQ(program->open(), "opened");
        return program;
    }

    // Another program opens the file, does `sql` (nothing when empty) and closes it again.
    void anotherProgram(const QString& sql = {}) {
        const auto other = peer();
        if (!sql.isEmpty()) {
            EXPECT_EQ(other->exec(sql), "ok");
        }
        EXPECT_EQ(other->ask(QStringLiteral("close")), "closed");
        EXPECT_EQ(other->finish(), 0);
    }

    bool add(const QString& name, Error* error) {
        names->addNew();
        names->setValue(QStringLiteral("Name"), name);
        return names->update(error);
    }

    void expectIntact(DatabasePeer& other) {
        EXPECT_EQ(other.query(QStringLiteral("PRAGMA integrity_check")), QStringList({"ok"}));
    }
};

TEST_F(DatabaseSharingTest, AfterAFileDialogAnotherProgramSeesEveryWriteAtOnce) {
    ListingDialogs dialogs(dir.path());
    dialogs.choosePath(QString());
    EXPECT_EQ(dialogs.chooseOpenFile(nullptr, QStringLiteral("Open"), dir.path(), QString()), "");

    // A program that only reads and closes: were this process's locks gone, it would take
    // itself for the last one out and delete the log this connection writes into.
    anotherProgram();
    EXPECT_TRUE(QFile::exists(file + QStringLiteral("-wal")));

    Error error;
    ASSERT_TRUE(add(QStringLiteral("second"), &error)) << error.message.toStdString();
    const auto other = peer();
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first", "second"}));
    expectIntact(*other);

    db.reset();
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first", "second"}));
    expectIntact(*other);
}

// Code that opens and closes the files outside a dialog still drops the locks; the loss is
// found before the next write, which fails instead of reporting success.
TEST_F(DatabaseSharingTest, WritesAfterAnotherProgramTookOverTheFilesFailAndLoseNothingOfItsOwn) {
    openAndCloseEveryFile(dir.path());
    anotherProgram(QStringLiteral("CREATE TABLE Other (x); INSERT INTO Other VALUES ('theirs')"));
    ASSERT_FALSE(QFile::exists(file + QStringLiteral("-wal")))
        << "the other program did not take over the log";

    Error error;
    EXPECT_FALSE(add(QStringLiteral("second"), &error));
    EXPECT_EQ(error.kind, Error::Kind::FilesReplaced);
    EXPECT_EQ(error.message, QStringLiteral("The row cannot be added to the table \"T\": another "
                                            "program took over the database file \"%1\", and what "
                                            "was saved since it opened the file may be lost")
                                 .arg(file));
    // The recordset shows the file as it is.
    EXPECT_EQ(names->recordCount(), 1);

    const auto other = peer();
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first"}));

    // Opened afresh, the connection writes where the other program sees it.
    ASSERT_TRUE(add(QStringLiteral("third"), &error)) << error.message.toStdString();
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first", "third"}));
    EXPECT_TRUE(db->begin(&error)) << error.message.toStdString();
    EXPECT_TRUE(db->commit(&error)) << error.message.toStdString();

    db.reset();
    EXPECT_EQ(other->query(QStringLiteral("SELECT x FROM Other")), QStringList({"theirs"}));
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first", "third"}));
    expectIntact(*other);
}

// The files taken over while a transaction runs: its commit goes into a deleted log and fails,
// and the connection, opened afresh, never copies that log over what the others wrote since.
TEST_F(DatabaseSharingTest, ACommitIntoATakenOverLogFailsAndIsNeverCopiedOverTheirs) {
    openAndCloseEveryFile(dir.path());
    const auto first = peer();
    Error error;
    ASSERT_TRUE(db->begin(&error)) << error.message.toStdString();
    ASSERT_TRUE(add(QStringLiteral("second"), &error)) << error.message.toStdString();
    // The last one out, as it thinks, copies the log into the file and deletes it.
    EXPECT_EQ(first->ask(QStringLiteral("close")), "closed");
    ASSERT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    anotherProgram(QStringLiteral("CREATE TABLE Other (x); INSERT INTO Other VALUES ('theirs')"));

    EXPECT_FALSE(db->commit(&error));
    EXPECT_EQ(error.kind, Error::Kind::FilesReplaced);
    db->rollback();
    db.reset();

    const auto other = peer();
    EXPECT_EQ(other->query(QStringLiteral("SELECT x FROM Other")), QStringList({"theirs"}));
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first"}));
    expectIntact(*other);
}

// A loss found while no write ran (when a dialog closed the connection) is told by the next
// write.
TEST_F(DatabaseSharingTest, ALossFoundAtADialogIsToldByTheNextWrite) {
    openAndCloseEveryFile(dir.path());
    anotherProgram(QStringLiteral("CREATE TABLE Other (x)"));
    ListingDialogs dialogs(dir.path());
    dialogs.choosePath(QString());
    dialogs.chooseOpenFile(nullptr, QString(), QString(), QString());

    Error error;
    EXPECT_FALSE(db->execute(QStringLiteral("INSERT INTO T (Name) VALUES ('x')"), {}, &error) >= 0);
    EXPECT_EQ(error.kind, Error::Kind::FilesReplaced);
    EXPECT_TRUE(error.message.startsWith(QStringLiteral("Another program took over the database "
                                                        "file")))
        << error.message.toStdString();
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO T (Name) VALUES ('y')"), {}, &error), 1)
        << error.message.toStdString();
    EXPECT_EQ(peer()->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first", "y"}));
}

// While the dialog is up the database is closed: another program may write, and this one may
// read; afterwards its recordsets read their rows again and stay where they stood.
TEST_F(DatabaseSharingTest, RecordsetsReadTheirRowsAgainAfterADialogAndKeepTheirPlace) {
    Error error;
    ASSERT_TRUE(add(QStringLiteral("second"), &error));
    names->moveLast();
    ASSERT_EQ(names->value(QStringLiteral("Name")).toString(), "second");

    ListingDialogs dialogs(dir.path());
    dialogs.choosePath(QString());
    QStringList seenWhileUp;
    dialogs.whileUp = [&] {
        anotherProgram(QStringLiteral("INSERT INTO T (rowid, Name) VALUES (0, 'zeroth')"));
        seenWhileUp = db->tableNames();
    };
    dialogs.chooseOpenFile(nullptr, QString(), QString(), QString());

    EXPECT_EQ(seenWhileUp, QStringList({"T"}));
    EXPECT_EQ(names->recordCount(), 3);
    EXPECT_EQ(names->value(QStringLiteral("Name")).toString(), "second");
    names->moveFirst();
    EXPECT_EQ(names->value(QStringLiteral("Name")).toString(), "zeroth");
    // The connection took fresh locks: a program that reads and closes leaves its log alone.
    anotherProgram();
    ASSERT_TRUE(add(QStringLiteral("third"), &error)) << error.message.toStdString();
    EXPECT_EQ(peer()->query(QStringLiteral("SELECT Name FROM T")),
              QStringList({"zeroth", "first", "second", "third"}));
}

// A file moved away while the dialog was up is not made anew: writes fail, naming it, until it
// is back.
TEST_F(DatabaseSharingTest, AFileGoneAfterADialogFailsWritesUntilItIsBack) {
    ListingDialogs dialogs(dir.path());
    dialogs.choosePath(QString());
    const QString aside = dir.filePath(QStringLiteral("aside.db"));
    dialogs.whileUp = [&] { ASSERT_TRUE(QFile::rename(file, aside)); };
    dialogs.chooseOpenFile(nullptr, QString(), QString(), QString());

    Error error;
    EXPECT_FALSE(add(QStringLiteral("second"), &error));
    EXPECT_EQ(error.message, QStringLiteral("The row cannot be added to the table \"T\": the "
                                            "database file \"%1\" cannot be opened")
                                 .arg(file));
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(QFile::rename(aside, file));
    EXPECT_TRUE(add(QStringLiteral("third"), &error)) << error.message.toStdString();
    EXPECT_EQ(peer()->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first", "third"}));
}

// A transaction that is under way when a dialog opens keeps its connection: closing it would
// undo the transaction.
TEST_F(DatabaseSharingTest, ATransactionUnderWayOutlastsADialog) {
    Error error;
    ASSERT_TRUE(db->begin(&error));
    ASSERT_TRUE(add(QStringLiteral("second"), &error));
    test_support::ScriptedDialogs dialogs;
    dialogs.choosePath(QString());
    dialogs.chooseSaveFile(nullptr, QString(), QString(), QString());
    ASSERT_TRUE(db->commit(&error)) << error.message.toStdString();
    EXPECT_EQ(peer()->query(QStringLiteral("SELECT Name FROM T")),
              QStringList({"first", "second"}));
}

TEST_F(DatabaseSharingTest, AWriteWaitsForAnotherProgramThatHoldsTheFile) {
    const auto other = peer();
    ASSERT_EQ(other->ask(QStringLiteral("hold")), "holding");
    // The busy wait reads the clock: its first reading lets the other program go, and the clock
    // moves so slowly that only a release that never comes would end the wait.
    SteppingClock clock(std::chrono::milliseconds(3), [&] { other->send("release"); });
    Error error;
    EXPECT_TRUE(add(QStringLiteral("second"), &error)) << error.message.toStdString();
    EXPECT_EQ(other->readLine(), "released");
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first", "second"}));
}

TEST_F(DatabaseSharingTest, AWriteThatStillFindsTheFileHeldFailsAsBusyAndChangesNothing) {
    const auto other = peer();
    ASSERT_EQ(other->ask(QStringLiteral("hold")), "holding");
    SteppingClock clock(std::chrono::seconds(1));
    struct Case {
        const char* name;
        std::function<bool(Error*)> write;
        QString message;
    };
    const Case cases[] = {
        {"a row added", [&](Error* e) { return add(QStringLiteral("second"), e); },
         QStringLiteral("The row cannot be added to the table \"T\": database is locked")},
        {"a row changed",
         [&](Error* e) {
             names->moveFirst();
             names->edit();
             names->setValue(QStringLiteral("Name"), QStringLiteral("changed"));
             return names->update(e);
         },
         QStringLiteral("The row of the table \"T\" cannot be changed: database is locked")},
        {"a transaction begun", [&](Error* e) { return db->begin(e); },
         QStringLiteral("database is locked")},
        {"a table created",
         [&](Error* e) { return db->createTable(QStringLiteral("U"), kFields, {}, e); },
         QStringLiteral("The table \"U\" cannot be created: database is locked")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_FALSE(c.write(&error));
        EXPECT_EQ(error.kind, Error::Kind::Busy);
        EXPECT_EQ(error.message, c.message);
        names->cancelUpdate();
    }
    EXPECT_EQ(other->ask(QStringLiteral("release")), "released");
    EXPECT_EQ(other->query(QStringLiteral("SELECT Name FROM T")), QStringList({"first"}));
    EXPECT_EQ(db->tableNames(), QStringList({"T"}));
}

// No import or export takes a file of an open database as its own.
TEST_F(DatabaseSharingTest, FilesOfAnOpenDatabaseAreRefusedByTheFileDialogs) {
    QFile::link(file, dir.filePath(QStringLiteral("link.db")));
    struct Case {
        QString chosen;
        bool refused;
    };
    const Case cases[] = {
        {file, true},
        {file + QStringLiteral("-wal"), true},
        {file + QStringLiteral("-shm"), true},
        {file + QStringLiteral("-journal"), true},
        {dir.filePath(QStringLiteral("link.db")), true},
        {dir.filePath(QStringLiteral("./sub/../VKT.DB")), true},
        {dir.filePath(QStringLiteral("VKT.xls")), false},
        {dir.filePath(QStringLiteral("vkt.db")), false},
        {file + QStringLiteral("-wal.xls"), false},
    };
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        EXPECT_EQ(databaseOwning(c.chosen).has_value(), c.refused);
        for (const bool save : {false, true}) {
            test_support::ScriptedDialogs dialogs;
            dialogs.choosePath(c.chosen);
            if (c.refused)
                dialogs.answer(platform::Answer::Ok);
            const QString returned =
                save ? dialogs.chooseSaveFile(nullptr, "Export", QString(), QString())
                     : dialogs.chooseOpenFile(nullptr, "Import", QString(), QString());
            EXPECT_EQ(returned, c.refused ? QString() : c.chosen);
            if (c.refused) {
                EXPECT_EQ(dialogs.texts(),
                          QStringList({QStringLiteral("The file \"%1\" belongs to the database "
                                                      "\"%2\", which this program has open; it "
                                                      "cannot be used here. Choose another file.")
                                           .arg(c.chosen, file)}));
                EXPECT_EQ(dialogs.messages().value(0).title, save ? "Export" : "Import");
            }
        }
    }
    db.reset();
    EXPECT_FALSE(databaseOwning(file)) << "a closed database owns no file";
}

} // namespace
