/*
 * Ties a transaction to a scope: open_ keeps the result of begin(), only a successful commit
 * clears it, and the destructor rolls back while it is set.
 */
#include "platform/database_transaction.h"

namespace platform::db {

Transaction::Transaction(Database& db, Error* error) : db_(db), open_(db.begin(error)) {}

Transaction::~Transaction() {
    if (open_)
        db_.rollback();
}

bool Transaction::commit(Error* error) {
    if (!open_) {
        if (error)
            *error = Error{QStringLiteral("No transaction is open."), Error::Kind::Other};
        return false;
    }
    if (!db_.commit(error))
        return false;
    open_ = false;
    return true;
}

} // namespace platform::db
