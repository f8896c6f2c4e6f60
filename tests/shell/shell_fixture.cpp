/*
 * File and database helpers of the shell tests; the database ones use the frame's open connection
 * and turn a failed statement into a test failure with its message.
 */
#include "tests/shell/shell_fixture.h"

#include <QFile>

namespace shell_test {

void ShellTest::writeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    // A failed ASSERT leaves this function only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::optional<QString> ShellTest::storedSetting(const QString& object) const {
    platform::db::Error error;
    auto rows = frame->controlData().Db->openQuery(
        QStringLiteral("SELECT Property FROM SYS WHERE Object = ?"), {object}, &error);
    EXPECT_TRUE(rows) << error.message.toStdString();
    // Also covers the failed query, as EXPECT_TRUE does not end the function.
    if (!rows || rows->recordCount() == 0)
        return std::nullopt;
    rows->moveFirst();
    return rows->value(0).toString();
}

void ShellTest::execute(const QString& sql) const {
    platform::db::Error error;
    EXPECT_GE(frame->controlData().Db->execute(sql, {}, &error), 0) << error.message.toStdString();
}

} // namespace shell_test
