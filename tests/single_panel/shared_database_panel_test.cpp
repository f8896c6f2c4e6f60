// The control database shared with other programs while the single-supply panel runs: the
// import's file dialog, which opens and closes every file of the folder, and saves on both
// sides. The other programs are separate processes: the database peer (the library as any
// program uses it) and a second VKT (vkt_peer/).

#include "grid_panel.h"

#include "shell/control_data.h"

#include "tests/support/listing_dialogs.h"
#include "tests/support/peer_program.h"
#include "tests/support/replaced_database.h"
#include "tests/support/stepping_clock.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using test_support::DatabasePeer;
using test_support::ListingDialogs;
using test_support::PeerProgram;

constexpr int kSharedProgramPage = 0;
const QString kPanelPassword = QStringLiteral("panel-test"); // the fixture's database password

// A saved program table as another program writes it: the table and its catalogue row.
QString outsideTable(const QString& name) {
    return QStringLiteral("CREATE TABLE \"%1\" (Voltage TEXT(4), Current TEXT(4), Minute "
                          "TEXT(4), Second TEXT(4)); INSERT INTO \"%1\" VALUES ('01.0', '0.10', "
                          "'00', '05'); INSERT INTO DescriptionT (TableName, TableType) VALUES "
                          "('%1', '0')")
        .arg(name);
}

class SharedDatabasePanelTest : public GridPanelTest {
protected:
    QString databaseFile() const { return folder.filePath(QStringLiteral("VKT.DB")); }

    void openOnProgramPage() {
        start({"00:40V/5A"});
        openSingle();
        showPage(kSharedProgramPage);
        listing.emplace(folder.path());
        useDialogs.emplace(*listing);
    }

    // The import's dialog lists the folder and is cancelled.
    void importCancelled() {
        listing->choosePath(QString());
        w().Toolbar2Buttons[3]->trigger();
        ASSERT_EQ(listing->fileDialogs().size(), 1);
    }

    void save(const QString& name) {
        w().CmbTableName[kSharedProgramPage]->setEditText(name);
        w().Toolbar2Buttons[1]->trigger();
        EXPECT_EQ(listing->texts(), QStringList()) << "the save said something";
    }

    // Another program opens the file, does `sql` and closes it.
    void anotherProgram(const QString& sql, const QString& file = {}) {
        DatabasePeer other(file.isEmpty() ? databaseFile() : file, kPanelPassword);
        ASSERT_EQ(other.open(), "opened");
        EXPECT_EQ(other.exec(sql), "ok");
        EXPECT_EQ(other.ask(QStringLiteral("close")), "closed");
    }

    // What another program finds in the file: the catalogue's names, each table's row count,
    // and the file's own check.
    QStringList found(const QString& file = {}) {
        DatabasePeer other(file.isEmpty() ? databaseFile() : file, kPanelPassword);
        if (other.open() != QLatin1String("opened"))
            return {QStringLiteral("<not opened>")};
        QStringList seen;
        for (const QString& name :
             other.query(QStringLiteral("SELECT TableName FROM DescriptionT ORDER BY rowid"))) {
            seen << name + u' ' +
                        other.query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name))
                            .join(u',');
        }
        seen << QStringLiteral("check ") +
                    other.query(QStringLiteral("PRAGMA integrity_check")).join(u',');
        return seen;
    }

    std::optional<ListingDialogs> listing;
};

// The smallest sequence: a cancelled import, another program adds a table, VKT saves one, the
// other program sees it at once and adds a second; after VKT closes all three are there.
TEST_F(SharedDatabasePanelTest, AnImportDialogLosesNothingWhenVktCloses) {
    openOnProgramPage();
    importCancelled();
    anotherProgram(outsideTable(QStringLiteral("P_Other1")));
    save(QStringLiteral("Refill"));
    EXPECT_EQ(found(), QStringList({"P_Other1 1", "P_Refill 20", "check ok"}));
    anotherProgram(outsideTable(QStringLiteral("P_Other2")));

    frame.reset();
    EXPECT_EQ(found(), QStringList({"P_Other1 1", "P_Refill 20", "P_Other2 1", "check ok"}));
}

// The same, and VKT killed after its save: what a kill leaves are the files as they stand, which
// a copy made by another process shows.
TEST_F(SharedDatabasePanelTest, AnImportDialogLosesNothingWhenVktIsKilledAfterItsSave) {
    openOnProgramPage();
    importCancelled();
    anotherProgram(outsideTable(QStringLiteral("P_Other1")));
    save(QStringLiteral("Refill"));

    QTemporaryDir left;
    ASSERT_TRUE(left.isValid());
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (QFile::exists(databaseFile() + suffix)) {
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {databaseFile() + suffix,
                                                               left.path() + "/VKT.DB" + suffix}),
                      0);
        }
    }
    EXPECT_EQ(found(left.path() + "/VKT.DB"),
              QStringList({"P_Other1 1", "P_Refill 20", "check ok"}));
}

// Another program holds the file past the busy time-out: the save shows the table and the reason,
// and nothing of it is stored.
TEST_F(SharedDatabasePanelTest, ASaveThatFindsTheFileHeldSaysWhyAndStoresNothing) {
    openOnProgramPage();
    DatabasePeer other(databaseFile(), kPanelPassword);
    ASSERT_EQ(other.open(), "opened");
    ASSERT_EQ(other.ask(QStringLiteral("hold")), "holding");
    listing->answer(platform::Answer::Ok);
    w().CmbTableName[kSharedProgramPage]->setEditText(QStringLiteral("Refill"));
    {
        // The save runs without letting events run, so nothing else reads this clock.
        test_support::SteppingClock clock(std::chrono::seconds(1));
        w().Toolbar2Buttons[1]->trigger();
    }
    EXPECT_EQ(listing->texts(),
              QStringList({"The table \"P_Refill\" cannot be saved: database is locked"}));
    ASSERT_EQ(other.ask(QStringLiteral("release")), "released");
    EXPECT_EQ(found(), QStringList({"check ok"}));
}

// The location box writes its row at every key: one that finds the file held says why, and the
// box shows what the row still holds.
TEST_F(SharedDatabasePanelTest, AKeyInTheLocationBoxThatFindsTheFileHeldSaysWhy) {
    openOnProgramPage();
    DatabasePeer other(databaseFile(), kPanelPassword);
    ASSERT_EQ(other.open(), "opened");
    ASSERT_EQ(other.ask(QStringLiteral("hold")), "holding");
    listing->answer(platform::Answer::Ok);
    QLineEdit* box = w().TextLocation;
    box->setText(QStringLiteral("Bench 9"));
    {
        test_support::SteppingClock clock(std::chrono::seconds(1));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &release);
    }
    EXPECT_EQ(listing->texts(),
              QStringList({"The row of the table \"MultiPS\" cannot be changed: database is "
                           "locked"}));
    EXPECT_EQ(box->text(), "");
    ASSERT_EQ(other.ask(QStringLiteral("release")), "released");
}

using test_support::Moment;

class ReplacedDatabasePanelTest : public SharedDatabasePanelTest,
                                  public ::testing::WithParamInterface<test_support::WindowCase> {};

// Another program replaces the file while the import's dialog is up or between two saves: the
// save says that the table was not saved and a deletion the same, nothing is written into what
// stands there now, and the panel goes on; once the database is back the same save stores the
// table.
TEST_P(ReplacedDatabasePanelTest, ASaveAndADeletionSayNothingChangedAndWriteNothingIntoTheFile) {
    const auto [kind, moment] = GetParam();
    openOnProgramPage();
    save(QStringLiteral("Before"));
    test_support::ReplacedDatabase other(databaseFile(), kind, kPanelPassword);
    if (moment == Moment::DuringADialog) {
        listing->whileUp = [&] { other.replace(); };
        importCancelled();
    } else {
        other.replace();
    }

    listing->answer(platform::Answer::Ok);
    w().CmbTableName[kSharedProgramPage]->setEditText(QStringLiteral("Refill"));
    w().Toolbar2Buttons[1]->trigger();
    // A deletion says the same, not that the table does not exist.
    listing->answer(platform::Answer::Ok);
    w().CmbTableName[kSharedProgramPage]->setEditText(QStringLiteral("Before"));
    w().Toolbar2Buttons[4]->trigger();
    const QString lost = QStringLiteral("Another program replaced the database file \"%1\" with a "
                                        "file that is not this program's database: nothing was "
                                        "written to it, and this change was not saved.")
                             .arg(databaseFile());
    EXPECT_EQ(listing->texts(), QStringList({lost, lost}));
    EXPECT_TRUE(other.untouched());
    letThePollRun();
    EXPECT_FALSE(endedWith);

    listing->clearRecord();
    other.bringBack();
    save(QStringLiteral("Refill"));
    EXPECT_EQ(w().CmbTableName[kSharedProgramPage]->currentText(), "Refill");
    EXPECT_EQ(found(), QStringList({"P_Before 20", "P_Refill 20", "check ok"}));
}

INSTANTIATE_TEST_SUITE_P(ReplacedDatabase, ReplacedDatabasePanelTest,
                         test_support::everyWindowCase(), test_support::windowCaseName);

// Two VKTs on one folder, each saving while the other runs; this one after its import dialog,
// the other once before and once after one of its own.
TEST_F(SharedDatabasePanelTest, TwoVktsOnOneFolderKeepEachOthersTables) {
    openOnProgramPage();
    const auto secondVkt = [&] {
        auto vkt = std::make_unique<PeerProgram>(QStringLiteral(VKT_PEER_PROGRAM),
                                                 QStringList{folder.path()});
        EXPECT_EQ(vkt->ask(QStringLiteral("key ") + kPanelPassword), "ok");
        EXPECT_EQ(vkt->ask(QStringLiteral("start")), "started");
        return vkt;
    };

    auto other = secondVkt();
    importCancelled();
    EXPECT_EQ(other->ask(QStringLiteral("save FromB1")), "saved");
    EXPECT_EQ(other->ask(QStringLiteral("quit")), "closed");
    EXPECT_EQ(other->finish(), 0);

    save(QStringLiteral("FromA"));

    other = secondVkt();
    EXPECT_EQ(other->ask(QStringLiteral("tables")), "tables P_FromB1|P_FromA");
    EXPECT_EQ(other->ask(QStringLiteral("dialog")), "cancelled");
    EXPECT_EQ(other->ask(QStringLiteral("save FromB2")), "saved");
    EXPECT_EQ(other->ask(QStringLiteral("quit")), "closed");
    EXPECT_EQ(other->finish(), 0);

    frame.reset();
    EXPECT_EQ(found(), QStringList({"P_FromB1 20", "P_FromA 20", "P_FromB2 20", "check ok"}));
}

} // namespace
