/*
 * Checks that a Transaction acts as a scope guard over a Database: rows written while it is open
 * stay only after a commit, and leaving the scope any other way drops them. Each test gets its own
 * database file from the fixture, whose helpers create a table, insert through SQL and read the
 * names back through a record set. A second transaction on the same database must be refused
 * without disturbing the first.
 */
#include "platform/database_transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace platform::db;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    // Declared before db, so it is destroyed after it: the database is released before its
    // directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    void SetUp() override {
        Error error;
        db = Database::open(dir.filePath(QStringLiteral("T.DB")), QStringLiteral("pw"), true,
                            &error);
        ASSERT_TRUE(db) << error.message.toStdString();
    }

    // A table holding the one row "seed".
    void makeTable(const QString& table) {
        Error error;
        ASSERT_TRUE(db->createTable(table, {{QStringLiteral("Name"), FieldType::Text, 10}},
                                    {{QStringLiteral("seed")}}, &error))
            << error.message.toStdString();
    }

    // True only when execute reports exactly one affected row, so a failed statement also comes
    // back as false.
    bool insert(const QString& table, const QString& name) {
        Error error;
        return db->execute(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(table), {name},
                           &error) == 1;
    }

    QStringList names(const QString& table) {
        Error error;
        auto rs = db->openTable(table, &error);
        QStringList all;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            all << rs->value(QStringLiteral("Name")).toString();
        return all;
    }
};

// How a scope that wrote two rows under a transaction ends, and the rows the table keeps.
struct ScopeCase {
    const char* name;
    // Runs while the transaction is still alive, and may commit it, do nothing or throw.
    std::function<void(Transaction&)> ending;
    QStringList kept;
};

TEST_F(TransactionTest, KeepsItsRowsOnlyWhenCommitted) {
    const QStringList seedOnly = {QStringLiteral("seed")};
    const std::vector<ScopeCase> cases = {
        {"a commit",
         [](Transaction& t) {
             Error error;
             EXPECT_TRUE(t.commit(&error)) << error.message.toStdString();
         },
         {QStringLiteral("seed"), QStringLiteral("a"), QStringLiteral("b")}},
        {"leaving the scope uncommitted", [](Transaction&) {}, seedOnly},
        {"an exception", [](Transaction&) { throw std::runtime_error("write failed"); }, seedOnly},
    };
    int number = 0;
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are T0, T1 and T2, so rows from one case cannot show up in the next.
        const QString table = QStringLiteral("T%1").arg(number++);
        makeTable(table);
        Error error;
        // This block is the transaction's lifetime. Its destructor runs at the closing brace, or
        // during unwinding before the handler is entered, so names() below reads the table after
        // the transaction has ended.
        try {
            Transaction transaction(*db, &error);
            ASSERT_TRUE(transaction.began()) << error.message.toStdString();
            ASSERT_TRUE(insert(table, QStringLiteral("a")));
            ASSERT_TRUE(insert(table, QStringLiteral("b")));
            c.ending(transaction);
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(names(table), c.kept);
        // None is left open: the next one begins.
        Transaction next(*db, &error);
        EXPECT_TRUE(next.began()) << error.message.toStdString();
    }
}

TEST_F(TransactionTest, OneThatCannotBeginReportsItAndLeavesTheOpenOneAlone) {
    makeTable(QStringLiteral("T"));
    Error error;
    Transaction outer(*db, &error);
    ASSERT_TRUE(outer.began());
    ASSERT_TRUE(insert(QStringLiteral("T"), QStringLiteral("a")));
    {
        // A separate Error keeps the refusal apart from the one handed to the outer transaction.
        Error refused;
        Transaction inner(*db, &refused);
        EXPECT_FALSE(inner.began());
        EXPECT_FALSE(refused.message.isEmpty());
        // Committing a transaction that never began must fail, not commit the outer one's work.
        EXPECT_FALSE(inner.commit(&refused));
    }
    // The refused one rolled nothing back on its way out.
    ASSERT_TRUE(outer.commit(&error)) << error.message.toStdString();
    EXPECT_EQ(names(QStringLiteral("T")),
              (QStringList{QStringLiteral("seed"), QStringLiteral("a")}));
    // The first commit ended the transaction, so a second has nothing to commit and returns false.
    EXPECT_FALSE(outer.commit(&error));
}

} // namespace
