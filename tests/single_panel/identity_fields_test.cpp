// The identity fields: the box's text goes into the roster row at once, cut to the field's size,
// and an empty box stores Null.

#include "panel_fixture.h"

#include "shell/control_data.h"
#include "shell/control_database.h"
#include "single_panel/identity_fields.h"

#include "tests/support/peer_program.h"
#include "tests/support/stepping_clock.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace single_panel;

// Runs writeIdentityField on a newly made roster database, with no window involved. SetUp checks
// its steps with fatal assertions, so no test body starts with a null db or roster.
class IdentityFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        platform::db::Error error;
        db = platform::db::Database::open(folder.filePath("roster.db"), "pw", true, &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        ASSERT_TRUE(shell::CreateTable(*db, "MultiPS", &error)) << error.message.toStdString();
        roster = db->openTable("MultiPS", &error);
        ASSERT_TRUE(roster);
    }

    // Reads the field back with a query of its own, so the tests compare what the table holds and
    // not what the roster recordset has in memory. The address must have a row, as the value is
    // taken from the first one. The field name is joined into the SQL because a column name cannot
    // be bound.
    QVariant storedField(const QString& address, const QString& field) {
        platform::db::Error error;
        auto rows = db->openQuery("SELECT " + field + " FROM MultiPS WHERE AddressID = ?",
                                  {address}, &error);
        rows->moveFirst();
        return rows->value(0);
    }

    // Destroyed in reverse order: the recordset first, then the database, and last the folder with
    // its file.
    QTemporaryDir folder;
    std::unique_ptr<platform::db::Database> db;
    std::unique_ptr<platform::db::Recordset> roster;
};

TEST_F(IdentityFieldsTest, TextIsCutToTheFieldAndEmptyIsStoredAsNull) {
    struct Case {
        QString field;
        QString typed;
        QString stored;
        bool cut;
    };
    const QString longDescription(300, QLatin1Char('d'));
    // All cases write to the one row "07", so their order counts: the empty texts come after
    // stored ones and must replace them with Null. For the Location, 20 characters fit, while 21
    // lose the last one and report a cut.
    const Case cases[] = {
        {kLocationField, "Bench 3", "Bench 3", false},
        {kLocationField, QString(20, 'x'), QString(20, 'x'), false},
        {kLocationField, QString(20, 'x') + "y", QString(20, 'x'), true},
        {kDescriptionField, longDescription, longDescription.left(255), true},
        {kDescriptionField, "", "", false},
        {kLocationField, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString() + " " + c.typed.left(30).toStdString());
        const auto written = writeIdentityField(*db, *roster, "07", c.field, c.typed);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->stored, c.stored);
        EXPECT_EQ(written->cut, c.cut);
        const QVariant field = storedField("07", c.field);
        // textOf gives "" for Null, so the next check alone would not tell whether Null or an
        // empty text was stored.
        EXPECT_EQ(field.isNull(), c.stored.isEmpty());
        EXPECT_EQ(platform::db::textOf(field), c.stored);
    }
}

TEST_F(IdentityFieldsTest, AddressWithoutARosterRowWritesNothing) {
    EXPECT_FALSE(writeIdentityField(*db, *roster, "32", kLocationField, "Lab"));
    EXPECT_FALSE(writeIdentityField(*db, *roster, "", kLocationField, "Lab"));
}

// Another program holds the file past the busy time-out: the row keeps its value, which the box
// gets back, and the failure is handed to the window to show.
TEST_F(IdentityFieldsTest, AWriteThatAnotherProgramHoldsOffKeepsTheRowAndIsHandedOn) {
    ASSERT_TRUE(writeIdentityField(*db, *roster, "07", kLocationField, "Bench 3"));
    test_support::DatabasePeer other(folder.filePath("roster.db"), "pw");
    ASSERT_EQ(other.open(), "opened");
    ASSERT_EQ(other.ask("hold"), "holding");
    std::optional<IdentityWrite> written;
    {
        test_support::SteppingClock clock(std::chrono::seconds(1));
        written = writeIdentityField(*db, *roster, "07", kLocationField, "Bench 4");
    }
    // Released before the read below, which would otherwise meet the held file.
    ASSERT_EQ(other.ask("release"), "released");
    // A write that fails still gives a result, with the old value and the error; an empty optional
    // means that the address has no row.
    ASSERT_TRUE(written);
    EXPECT_EQ(written->stored, "Bench 3");
    EXPECT_EQ(written->shared.kind, platform::db::Error::Kind::Busy);
    EXPECT_EQ(written->shared.message,
              "The row of the table \"MultiPS\" cannot be changed: database is locked");
    EXPECT_EQ(storedField("07", kLocationField).toString(), "Bench 3");
}

TEST_F(PanelTest, KeyReleaseInTheLocationBoxSavesItAndTheStatusPanelShowsIt) {
    start({"00:40V/5A"});
    openSingle();
    QLineEdit* box = PanelControls(*panel).TextLocation;
    const struct {
        QString typed;
        QString panel;
    } steps[] = {{"Bench 3", "Location : Bench 3"},
                 {QString(21, 'L'), "Location : " + QString(20, 'L')},
                 {"", "Location : "}};
    for (const auto& step : steps) {
        box->setText(step.typed);
        // setText sends no key event, so the release has to be sent to trigger the save. sendEvent
        // returns after the handler has run, and the checks can follow at once.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &release);
        EXPECT_EQ(statusPanel(2), step.panel);
        // "Location : " is 11 characters long, so mid(11) leaves the location alone.
        EXPECT_EQ(panel->state.SupplyLocation, step.panel.mid(11));
        EXPECT_EQ(box->cursorPosition(), box->text().size());
    }
    frame->controlData().RsMultiPS->findFirst("AddressID", "00");
    EXPECT_TRUE(frame->controlData().RsMultiPS->value("Location").isNull());
}

} // namespace
