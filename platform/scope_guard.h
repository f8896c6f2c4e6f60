#pragma once

#include <functional>
#include <utility>

namespace platform {

// Marks work under way for as long as it lives: the flag is set when the guard is made and
// cleared on every way out of the scope (its end, an early return, an exception), so a mark can
// never be left standing.
class UnderWay {
public:
    explicit UnderWay(bool& flag) : flag_(flag) { flag_ = true; }
    ~UnderWay() { flag_ = false; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;

private:
    bool& flag_;
};

// Runs an action on every way out of the scope, unless it has run already (runNow) or was
// dismissed. The action must not throw.
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> action) : action_(std::move(action)) {}
    ~ScopeExit() {
        if (action_)
            action_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    // Runs the action here, in its place among the procedure's steps, and not again on exit.
    void runNow() {
        const std::function<void()> action = std::move(action_);
        action_ = nullptr;
        if (action)
            action();
    }
    void dismiss() { action_ = nullptr; }

private:
    std::function<void()> action_;
};

} // namespace platform
