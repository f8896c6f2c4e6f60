#pragma once

// A control database in a temporary folder, with its base tables, for the table store's tests.

#include "platform/database.h"
#include "shell/control_database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace table_store::test {

inline const QString kStorePassword = QStringLiteral("store-pw-1");

class StoreDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        platform::db::Error error;
        db = shell::openControlDatabase(folder.path(), kStorePassword, &error);
        ASSERT_TRUE(db) << error.message.toStdString();
        QStringList errors;
        shell::ensureBaseTables(*db, &errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }

    // Runs a statement of the test itself; it must succeed.
    void execute(const QString& sql, const QVariantList& params = {}) {
        platform::db::Error error;
        ASSERT_GE(db->execute(sql, params, &error), 0) << error.message.toStdString();
    }

    // Every row of a table as "value|value|...", Null as "<null>", in stored order.
    QStringList rowsOf(const QString& table) const {
        platform::db::Error error;
        QStringList rows;
        auto rs = db->openTable(table, &error);
        if (!rs)
            return {QStringLiteral("<missing>")};
        if (rs->recordCount() == 0)
            return rows;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int c = 0; c < rs->fieldNames().size(); ++c) {
                const QVariant v = rs->value(c);
                values << (v.isNull()                       ? QStringLiteral("<null>")
                           : v.typeId() == QMetaType::QTime ? v.toTime().toString("HH:mm:ss")
                                                            : v.toString());
            }
            rows << values.join(u'|');
        }
        return rows;
    }

    // Every table of the file with its rows: what a dump shows.
    QStringList dump() const {
        QStringList all;
        for (const QString& table : db->tableNames())
            all << table + u':' + rowsOf(table).join(u';');
        return all;
    }

    QTemporaryDir folder;
    std::unique_ptr<platform::db::Database> db;
};

} // namespace table_store::test
