#include "platform/detached_task.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <string>

namespace platform {

namespace {

void report(const char* procedure, const char* what) {
    std::fprintf(stderr, "%s failed: %s\n", procedure, what);
    std::fflush(stderr);
}

// The procedure's name is copied, so a caller may pass a temporary text.
QCoro::Task<> guarded(std::string procedure, QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        report(procedure.c_str(), error.what());
    } catch (...) {
        report(procedure.c_str(), "unknown exception");
    }
}

} // namespace

void startDetached(const char* procedure, QCoro::Task<> task) {
    // guarded() catches everything, so the wrapper itself can never end in an exception.
    guarded(procedure ? procedure : "(unnamed procedure)", std::move(task));
}

} // namespace platform
