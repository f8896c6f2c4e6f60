#pragma once

#include "platform/serial_line.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace supply_session {

// A reply's characters as the protocol's parsers read them: the exchange hands replies on as
// Latin-1 text, one character per byte received, and this gives the bytes back.
inline std::string replyBytes(const QString& reply) {
    return reply.toLatin1().toStdString();
}

// One opening of a window that talks to supplies, from its set-up to the end of its unload (a
// panel's opening, the recalibration program's run). Every procedure that waits holds the token
// of the opening it started in and looks at it after each wait: once that opening is unloading
// or closed it touches nothing more, even when the window has been opened again meanwhile.
// A window may derive its own opening record from this one to keep more per-opening flags.
struct Opening {
    virtual ~Opening() = default;
    bool unloading = false; // the unload has begun: only the closing call sites still go out
    bool closed = false;    // the unload has ended: exchanges of this opening send nothing

    bool live() const { return !unloading && !closed; }
};

using OpeningToken = std::shared_ptr<Opening>;

// How one program uses its line.
struct SessionOptions {
    // The single-supply panel opens the port for each exchange and closes it after; the
    // multi-supply panel and the recalibration program keep it open.
    bool closeAfterExchange = false;
    // A port that cannot be opened gives an empty reply at once (recalibration program) instead
    // of after the call site's time-out (control program).
    bool emptyAtOnceWhenUnopenable = false;
    // Call sites that still go out while the opening unloads (the end of remote mode).
    std::vector<protocol::CallSite> closingSites;
};

// The one command exchange with the supplies on a line, shared by the single-supply panel, the
// multi-supply panel and the recalibration program. It owns the serial line; exchanges take
// turns on the line's gate (first come, first served), and each exchange belongs to the opening
// that was current when it started.
class SupplySession {
public:
    explicit SupplySession(platform::LineSettings settings = {}, SessionOptions options = {});
    ~SupplySession();
    SupplySession(const SupplySession&) = delete;
    SupplySession& operator=(const SupplySession&) = delete;

    platform::SerialLine& line() { return *line_; }
    const platform::SerialLine& line() const { return *line_; }
    const SessionOptions& options() const { return options_; }

    // The opening that exchanges started from now on belong to; null while the window is closed
    // (an exchange then sends nothing).
    void setOpening(OpeningToken opening) { opening_ = std::move(opening); }
    const OpeningToken& opening() const { return opening_; }

    // One CommandFrame to the supply at `address` (0-31): awaited characters and time-out from
    // the call site; returns whatever arrived (Latin-1), possibly short or empty. Nothing is sent
    // (empty reply) when no opening is current, when the opening has closed, while it unloads
    // (but for the closing call sites), or when the frame cannot be built. An exchange already
    // waiting ends with what it has once its opening is abandoned.
    QCoro::Task<QString> exchange(int address, protocol::Request request, protocol::CallSite site);

    // A pause that lets window events run.
    QCoro::Task<> delay(std::chrono::milliseconds duration);
    QCoro::Task<> delay(float seconds);

    // The line's gate: an exchange is in progress or waits for its turn.
    bool busy() const { return line_->busy(); }
    // Waits until no exchange holds or awaits the line, or the time-out passes; true when the
    // line is free (a table transfer gives the poll's exchange this long to end).
    QCoro::Task<bool> waitUntilFree(std::chrono::milliseconds timeout) {
        return line_->waitUntilFree(timeout);
    }

private:
    bool abandoned(const OpeningToken& opening, protocol::CallSite site) const;

    std::unique_ptr<platform::SerialLine> line_;
    SessionOptions options_;
    OpeningToken opening_;
};

} // namespace supply_session
