#pragma once

// Waiting in tests: run the Qt event loop until something has happened, with a deadline, instead
// of sleeping a fixed time.

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace test_support {

// Runs the event loop until `condition` is true or `deadline` has passed, and returns the
// condition's last value. It does not sleep: it wakes for every event and at least every few
// milliseconds, so a condition set by another thread is seen promptly too.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(5));

// Lets the events already posted run, and those they post in turn, for `turns` rounds: each
// round posts a marker behind them and runs the loop until the marker has run. A positive end
// for "whatever was set off has had its chance", where waiting some milliseconds would only
// guess. False when a round did not end within `deadline`.
bool settleEvents(int turns = 5, std::chrono::milliseconds deadline = std::chrono::seconds(5));

namespace detail {

template <typename T> struct TaskOutcome {
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
};

// Awaits the task and records how it ended; the outcome is shared, so a task that outlives the
// test's deadline writes into memory that still exists.
template <typename T>
QCoro::Task<> finish(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

} // namespace detail

// Runs `task` to its end while the event loop runs, and returns its result (an exception it
// threw is thrown again here). A task still running at the deadline fails the test and yields
// T{}; it then goes on by itself.
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    detail::finish(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->done; }, deadline)) {
        ADD_FAILURE() << "the task did not end within " << deadline.count() << " ms";
        if constexpr (std::is_void_v<T>)
            return;
        else
            return T{};
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

} // namespace test_support
