#pragma once

#include "platform/database.h"

namespace platform::db {

// An all-or-nothing change: it begins (taking the write lock at once) when made, and rolls back
// when it leaves its scope uncommitted, on an early return and an exception alike.
//
//     Transaction transaction(db, &error);
//     if (!transaction.began()) return ...;   // error says why
//     ... writes ...
//     if (!transaction.commit(&error)) return ...;
class Transaction {
public:
    Transaction(Database& db, Error* error);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool began() const { return open_; }
    // A commit that fails leaves the transaction open, so leaving the scope still rolls it back.
    // Committing one that never began, or twice, fails.
    bool commit(Error* error);

private:
    Database& db_;
    bool open_ = false;
};

} // namespace platform::db
