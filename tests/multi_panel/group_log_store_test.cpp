// Group logs in the control database: the rows written, the atomic save, names as typed, the
// list, and reading a log back into the slots.

#include "multi_panel/group_log_store.h"
#include "shell/control_database.h"
#include "table_store/table_saving.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace multi_panel;

// Each test gets its own fixture object, so its folder, database and slots start new. A typical
// test fills slots with fillTwoSupplies(), writes them with save() and compares what rowsOf()
// reads from the tables. The folder is declared before the database, so the database closes before
// the folder is deleted.
class GroupLogStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        platform::db::Error error;
        db = shell::openControlDatabase(folder.path(), "group-pw", &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        QStringList errors;
        shell::ensureBaseTables(*db, &errors);
        ASSERT_TRUE(errors.isEmpty());
        // Each slot begins with an empty history. This is why supply 7, which is never given
        // samples, is saved as a header row alone.
        for (SupplySlot& slot : supply)
            slot.startHistoryAfresh();
    }
    // Supply 3 with five samples (the fourth without a reading), supply 7 with none.
    void fillTwoSupplies() {
        SupplySlot& three = supply[3];
        three.Location = "Lab";
        three.Description = "North rack";
        // The -1 in both lists stands for a missing reading. It is saved and read back like
        // another sample and does not end the history; only kEndOfHistory does that.
        const float volts[] = {12.34f, 12.3f, 0.5f, -1, 1};
        const float amps[] = {0.567f, 1, 0.001f, -1, 3.3f};
        for (int j = 0; j < 5; ++j) {
            three.Samples[0][std::size_t(j)] = volts[j];
            three.Samples[1][std::size_t(j)] = amps[j];
        }
        // Starting afresh overwrites the front of the history, so the first sample is put back
        // after it. The end mark at index 5 then leaves exactly five samples, and the 9s at index
        // 6 must not turn up in a saved log.
        three.startHistoryAfresh();
        three.Samples[0][0] = volts[0];
        three.Samples[1][0] = amps[0];
        three.Samples[0][5] = three.Samples[1][5] = kEndOfHistory;
        three.Samples[0][6] = three.Samples[1][6] = 9; // older samples behind the end mark
        chosen[3] = chosen[7] = true;
    }
    // Returns nothing on success and the failure message otherwise. The interval 6 goes in twice:
    // once for the catalogue row and once for groupLogRows(), which turns sample j into time j *
    // 6. The fixed date and time let the catalogue row be compared as text.
    std::optional<QString> save(const QString& name, bool replace = false) {
        return saveGroupLog(*db, {groupTableName(name), 6,
                                  QDateTime(QDate(2024, 5, 17), QTime(14, 3, 9)), replace,
                                  groupLogRows(supply, chosen, 6)});
    }
    QStringList rowsOf(const QString& table) const {
        platform::db::Error error;
        QStringList rows;
        auto rs = db->openTable(table, &error);
        // A missing table gives a marker row, so a test can tell it from a table that exists but
        // is empty.
        if (!rs)
            return {"<missing>"};
        for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int c = 0; c < rs->fieldNames().size(); ++c) {
                const QVariant v = rs->value(c);
                // Nulls get their own text to differ from empty strings. Times are formatted by
                // hand because QVariant's own text for a QTime also carries milliseconds.
                values << (v.isNull()                       ? QString("<null>")
                           : v.typeId() == QMetaType::QTime ? v.toTime().toString("HH:mm:ss")
                                                            : v.toString());
            }
            rows << values.join('|');
        }
        return rows;
    }

    QTemporaryDir folder;
    std::unique_ptr<platform::db::Database> db;
    std::array<SupplySlot, kSlots> supply{};
    std::array<bool, kSlots> chosen{};
};

// The first column numbers headers and samples in one run: header 0 for supply 3, its five samples
// as 1 to 5, header 6 for supply 7. The sample at index 3 gets time 3 * 6 = 18.
TEST_F(GroupLogStoreTest, SavedLogHoldsHeadersSamplesAndItsCatalogueRow) {
    fillTwoSupplies();
    ASSERT_EQ(save("G1"), std::nullopt);
    EXPECT_EQ(rowsOf("Group_G1"), QStringList({
                                      "0|Addr:03|Loca:Lab|Desc:North rack",
                                      "1|0|12.34|0.567",
                                      "2|6|12.3|1",
                                      "3|12|0.5|0.001",
                                      "4|18|-1|-1",
                                      "5|24|1|3.3",
                                      "6|Addr:07|Loca:|Desc:",
                                  }));
    EXPECT_EQ(rowsOf("DescriptionT"),
              QStringList({"Group_G1|3|<null>|<null>|6|2024-05-17|14:03:09|GroupLog"}));
    EXPECT_EQ(groupLogNames(*db), QStringList({"G1"}));
    const auto fields = db->fields("Group_G1");
    ASSERT_EQ(fields.size(), 4u);
    // The description column holds the five characters of "Desc:" and up to 75 of the description,
    // 80 together.
    EXPECT_EQ(fields[3].size, 80);
}

// Seven significant digits hide the float's rounding noise, so 12.34f gives "12.34", while
// 1.2345678f is rounded to "1.234568". Trailing zeros are dropped, and 0.0001 is written without
// an exponent.
TEST_F(GroupLogStoreTest, SampleTextsArePlainWithSevenDigits) {
    const std::pair<float, const char*> cases[] = {
        {12.34f, "12.34"}, {-1, "-1"},          {0.567f, "0.567"},        {1, "1"},
        {0, "0"},          {59.999f, "59.999"}, {1.2345678f, "1.234568"}, {0.0001f, "0.0001"},
    };
    for (const auto& [sample, text] : cases)
        EXPECT_EQ(storedSampleText(sample), text) << text;
}

TEST_F(GroupLogStoreTest, OverwriteReplacesTheLogAndAFailureChangesNothing) {
    fillTwoSupplies();
    ASSERT_EQ(save("G1"), std::nullopt);
    const QStringList before = rowsOf("Group_G1");
    const QStringList catalogue = rowsOf("DescriptionT");

    // A location of 16 characters does not fit "Loca:" in the header's 20: the save fails with
    // the database's message and the old log stays whole and listed.
    supply[7].Location = QString(16, u'x');
    // "Loca:" and 16 characters make 21, one over the limit. The text that fails is in the last
    // row, so a save that replaced the old log row by row would already have lost it here.
    const auto failure = save("G1", true);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains("20")) << failure->toStdString();
    EXPECT_EQ(rowsOf("Group_G1"), before);
    EXPECT_EQ(rowsOf("DescriptionT"), catalogue);
    // A new name fails the same way and leaves no table behind; so does a description of 76.
    EXPECT_TRUE(save("G2"));
    // With 15 characters the location fills its 20 exactly, so the next failure can only come from
    // the description: 5 + 76 = 81 is one more than 80.
    supply[7].Location = QString(15, u'x');
    supply[3].Description = QString(76, u'd');
    EXPECT_TRUE(save("G2"));
    EXPECT_FALSE(db->hasTable("Group_G2"));
    // Comparing the full table list also shows that no working table stays behind after a failed
    // save.
    EXPECT_EQ(db->tableNames(), QStringList({"SYS", "MultiPS", "DescriptionT", "Group_G1"}));

    // Overwriting in another letter case: the log is listed once, under the new spelling.
    supply[3].Description = QString(75, u'd');
    ASSERT_EQ(save("g1", true), std::nullopt);
    EXPECT_EQ(groupLogNames(*db), QStringList({"g1"}));
    // Counting the catalogue rows themselves shows that the row for "G1" was replaced, not merely
    // left out of the list.
    EXPECT_EQ(rowsOf("DescriptionT").size(), 1);
    EXPECT_EQ(rowsOf("Group_g1").first(), "0|Addr:03|Loca:Lab|Desc:" + QString(75, u'd'));
    EXPECT_EQ(rowsOf("Group_g1").last(), "6|Addr:07|Loca:" + QString(15, u'x') + "|Desc:");
}

TEST_F(GroupLogStoreTest, HostileNamesAreKeptAsTypedAndTouchNothingElse) {
    fillTwoSupplies();
    const QStringList sys = rowsOf("SYS");
    const QStringList roster = rowsOf("MultiPS");
    // A table name is used both as a stored value and as an identifier. The single quote would end
    // a string literal, the double quote a quoted identifier, and trimming would lose the outer
    // spaces.
    const QStringList names = {"x'; DROP TABLE SYS; --", "a\"b", " lead and trail "};
    for (const QString& name : names)
        ASSERT_EQ(save(name), std::nullopt) << name.toStdString();
    EXPECT_EQ(groupLogNames(*db), names);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        platform::db::Error error;
        const auto rows = readGroupLogRows(*db, groupTableName(name), &error);
        ASSERT_TRUE(rows) << error.message.toStdString();
        EXPECT_EQ(rows->size(), 7u);
        // Deleting must remove the table and its catalogue row together; the empty list and the
        // table names checked below depend on both.
        EXPECT_EQ(table_store::deleteTable(*db, groupTableName(name)).status,
                  table_store::DeleteStatus::Deleted);
    }
    EXPECT_TRUE(groupLogNames(*db).isEmpty());
    EXPECT_EQ(rowsOf("SYS"), sys);
    EXPECT_EQ(rowsOf("MultiPS"), roster);
    EXPECT_EQ(db->tableNames(), QStringList({"SYS", "MultiPS", "DescriptionT"}));
}

// Only catalogue rows are inserted, with no tables behind them, so the list is taken from
// DescriptionT alone. Cutting off the prefix turns "Group_" into an empty name, which is still
// listed.
TEST_F(GroupLogStoreTest, ListTakesOnlyTheGroupPrefixInExactCase) {
    for (const char* table :
         {"Group_A", "L_log", "group_b", "Group_", "GROUP_c", "Group_(Untitle)"})
        ASSERT_GE(db->execute("INSERT INTO DescriptionT (TableName) VALUES (?)", {table}, nullptr),
                  0);
    EXPECT_EQ(groupLogNames(*db), QStringList({"A", "", "(Untitle)"}));
}

TEST_F(GroupLogStoreTest, ReadingBackPlacesWhatItCanAndLeavesTheRestOut) {
    using Row = QVariantList;
    // These rows have three values, without the running number that the saved table has in front.
    // The first value tells a header ("Addr:") from a sample's time.
    std::vector<QVariantList> rows = {
        Row{"0", "1", "1"},                    // a sample before any header
        Row{"Addr:05", "Loca:Bench", "Desc:"}, // location only
        Row{"0", "12.5", "0.25"},
        Row{"6", "-1", "-1"},
        Row{"Addr:40", "Loca:x", "Desc:y"}, // no such address: it and its samples go
        Row{"0", "7", "7"},
        Row{"Addr:02", "Loca", QVariant()}, // fields of five characters or fewer: empty
        Row{"0", "3.3V", "abc"},            // leading numbers
    };
    // Together with the "3.3V" row, address 2 is offered kHistoryLength + 2 samples. The first
    // kHistoryLength are kept and the last two dropped.
    for (int j = 0; j < kHistoryLength + 1; ++j)
        rows.push_back(Row{QString::number(j), "2", "0.5"});
    const LoadedGroup group = groupFromRows(rows);
    ASSERT_EQ(group.supplies.size(), 2u);
    EXPECT_EQ(group.supplies[0].address, 5);
    EXPECT_EQ(group.supplies[0].Location, "Bench");
    EXPECT_EQ(group.supplies[0].Description, "");
    // Two samples, not three: the 7s under address 40 are dropped with their header and not added
    // to the supply before it.
    ASSERT_EQ(group.supplies[0].samples.size(), 2u);
    EXPECT_EQ(group.supplies[0].samples[1], (std::array<float, 2>{-1, -1}));
    EXPECT_EQ(group.supplies[1].address, 2);
    EXPECT_EQ(group.supplies[1].Location, "");
    EXPECT_EQ(group.supplies[1].samples.size(), std::size_t(kHistoryLength));
    // The leading number of "3.3V" is 3.3, and "abc" has none, so it becomes 0.
    EXPECT_EQ(group.supplies[1].samples[0], (std::array<float, 2>{3.3f, 0}));

    // All slots start connected, visible and with a sample, so a slot that applyLoadedGroup()
    // fails to reset would show up below.
    for (SupplySlot& slot : supply) {
        slot.Connect = slot.Visible = true;
        slot.Samples[0][0] = slot.Samples[1][0] = 4;
    }
    supply[5].Samples[0][3] = 8; // an older sample behind the end mark stays
    const AppliedGroup applied = applyLoadedGroup(group, supply);
    EXPECT_EQ(applied.visible, 2);
    // The supplies keep the order of the log, so the first address is 5 although 2 is lower.
    EXPECT_EQ(applied.firstAddress, 5);
    for (int i = 0; i < kSlots; ++i) {
        SCOPED_TRACE(i);
        const bool loaded = i == 5 || i == 2;
        EXPECT_EQ(supply[std::size_t(i)].Connect, loaded);
        EXPECT_EQ(supply[std::size_t(i)].Visible, loaded);
        if (!loaded) {
            EXPECT_EQ(supply[std::size_t(i)].Samples[0][0], kEndOfHistory);
        }
    }
    EXPECT_EQ(supply[5].Samples[0][0], 12.5f);
    EXPECT_EQ(supply[5].Samples[1][1], -1);
    // Supply 5 got two samples, at indexes 0 and 1, so the end mark belongs at index 2 of both
    // histories.
    EXPECT_EQ(supply[5].Samples[0][2], kEndOfHistory);
    EXPECT_EQ(supply[5].Samples[1][2], kEndOfHistory);
    EXPECT_EQ(supply[5].Samples[0][3], 8);
    EXPECT_EQ(supply[5].Location, "Bench");
    EXPECT_EQ(supply[2].Samples[0][kHistoryLength - 1], 2) << "a full history has no end mark";
}

TEST_F(GroupLogStoreTest, ASavedLogReadsBackIntoTheSameSamples) {
    fillTwoSupplies();
    ASSERT_EQ(save("round"), std::nullopt);
    platform::db::Error error;
    const auto rows = readGroupLogRows(*db, "Group_round", &error);
    ASSERT_TRUE(rows);
    std::array<SupplySlot, kSlots> back{};
    const AppliedGroup applied = applyLoadedGroup(groupFromRows(*rows), back);
    EXPECT_EQ(applied.firstAddress, 3);
    // The range runs to index 5 to include the end mark. The 9s behind it were never saved, so
    // index 6 would differ.
    for (int j = 0; j <= 5; ++j) {
        EXPECT_EQ(back[3].Samples[0][std::size_t(j)], supply[3].Samples[0][std::size_t(j)]) << j;
        EXPECT_EQ(back[3].Samples[1][std::size_t(j)], supply[3].Samples[1][std::size_t(j)]) << j;
    }
    EXPECT_EQ(back[3].Location, "Lab");
    EXPECT_EQ(back[3].Description, "North rack");
    EXPECT_TRUE(back[7].Connect);
    EXPECT_EQ(back[7].Samples[0][0], kEndOfHistory);
    EXPECT_FALSE(readGroupLogRows(*db, "Group_none", &error));
}

} // namespace
