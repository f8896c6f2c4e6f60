// Which catalogue rows the window's name lists show.

#include "single_panel/table_name_lists.h"

#include "platform/database.h"
#include "shell/control_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace single_panel {
namespace {

// The type text decides the page: "0" to "3" give that page, while other numbers and words give
// none. A row without a name is not listed whatever its type, and a type 3 row is left out when
// its description is exactly "GroupLog".
TEST(TableNameLists, ListPageOfACatalogueRow) {
    const QVariant null;
    struct Case {
        QVariant name, type, description;
        std::optional<int> page;
    };
    const Case cases[] = {
        {"P_Run1", "0", null, 0},
        {"E_Ramp", "1", "steps", 1},
        {"M_Bench", "2", null, 2},
        {"L_Night", "3", null, 3},      // a log without description is listed
        {"L_Day", "3", "GroupLog ", 3}, // only the exact text marks a group log
        {"Group_A", "3", "GroupLog", std::nullopt},
        {"X_Other", "4", null, std::nullopt},
        {"X_Neg", "-1", null, std::nullopt},
        {"X_Word", "abc", null, std::nullopt},
        {null, "0", null, std::nullopt},
        {"", "0", null, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toString().toStdString() + "/" + c.type.toString().toStdString());
        EXPECT_EQ(listPageOf(c.name, c.type, c.description), c.page);
    }
    // The untitled entry and an empty text stand for no stored table, so they must not be taken
    // for a name.
    EXPECT_FALSE(namesStoredTable(kUntitled));
    EXPECT_FALSE(namesStoredTable(QString()));
    EXPECT_TRUE(namesStoredTable("Run1"));
}

// Run2 is inserted before Run1 and rows of different types are mixed, so a list that was sorted,
// or that followed anything but catalogue order within its page, would fail.
TEST(TableNameLists, NamesComeInCatalogueOrderWithoutTheirPrefix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::db::Error error;
    auto db = shell::openControlDatabase(folder.path(), "lists", &error);
    ASSERT_TRUE(db) << error.message.toStdString();
    ASSERT_TRUE(shell::CreateTable(*db, "DescriptionT", &error)) << error.message.toStdString();
    const QVariantList rows[] = {{"P_Run2", "0", QVariant()},  {"L_Night", "3", QVariant()},
                                 {"P_Run1", "0", "first"},     {"Group_A", "3", "GroupLog"},
                                 {"M_Bench", "2", QVariant()}, {"E_Ramp", "1", QVariant()}};
    for (const QVariantList& row : rows) {
        // execute is expected to return the number of rows changed, so anything but 1 means the
        // row was not inserted.
        ASSERT_EQ(db->execute("INSERT INTO DescriptionT (TableName, TableType, Description) "
                              "VALUES (?, ?, ?)",
                              row, &error),
                  1)
            << error.message.toStdString();
    }
    auto catalogue = db->openTable("DescriptionT", &error);
    ASSERT_TRUE(catalogue);
    const auto lists = tableNameLists(*catalogue);
    // The lists are indexed by page number. The two-character prefix is gone from each name, and
    // Group_A is absent from the last list although its type is "3".
    EXPECT_EQ(lists[0], QStringList({"Run2", "Run1"}));
    EXPECT_EQ(lists[1], QStringList({"Ramp"}));
    EXPECT_EQ(lists[2], QStringList({"Bench"}));
    EXPECT_EQ(lists[3], QStringList({"Night"}));
}

} // namespace
} // namespace single_panel
