#pragma once

#include "platform/database.h"
#include "platform/database_values.h"

#include <utility>

struct sqlite3_stmt;

// Running SQL text on an open file: one statement at a time, values always bound.
namespace platform::db::detail {

// Sets error (when given) and returns false, for "return fail(error, ...)".
bool fail(Error* error, const QString& message);
QString lastError(sqlite3* db);

// Owns a prepared statement.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* statement) : s_(statement) {}
    ~Statement();
    Statement(Statement&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(s_, other.s_);
        return *this;
    }
    sqlite3_stmt* get() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    sqlite3_stmt* s_ = nullptr;
};

// Prepares exactly one statement and binds params to its parameters in order. Text that holds a
// second statement is refused, so that a value can never smuggle one in.
bool prepare(sqlite3* db, const QString& sql, const QVariantList& params, Statement* out,
             QString* message);
// Steps a prepared statement to its end; the number of rows changed, or -1.
int runPrepared(sqlite3* db, sqlite3_stmt* statement, QString* message);
int run(sqlite3* db, const QString& sql, const QVariantList& params, QString* message);

// "a", "b" as quoted identifiers of the table columns behind the chosen columns.
QString fieldList(const std::vector<Column>& columns, const std::vector<int>& which);
// "?, ?, ?"
QString placeholders(qsizetype count);

} // namespace platform::db::detail
