#pragma once

#include <QCoro/QCoroTask>

namespace platform {

// Starts a coroutine that nobody awaits (a handler's procedure: an address change, a poll tick,
// a transfer, a panel switch). An exception that escapes it is caught and written to the error
// output with the procedure's name, so no failure goes unseen, and the window stays usable.
// The task runs eagerly up to its first wait, as every QCoro task does.
void startDetached(const char* procedure, QCoro::Task<> task);

} // namespace platform
