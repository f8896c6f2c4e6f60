#pragma once

#include "multi_panel/roster_rules.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "supply_session/supply_session.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace multi_panel {

// What the panel's waiting procedures (roster load, scan) need of the window: the exchange, the
// poll timer, the controls they write. MultiFrm implements it; tests drive the procedures with
// a fake. Every procedure holds its opening's token and looks at it after each wait, before it
// touches anything here.
class MultiHost {
public:
    virtual ~MultiHost() = default;

    // One command to the supply at `address` ("00" to "31", one digit accepted): awaited
    // characters and time-out from the call site; returns whatever arrived. An address that is
    // no bus address sends nothing and returns the empty text.
    virtual QCoro::Task<QString> MultiFutComm(QString address, protocol::Request request,
                                              protocol::CallSite site) = 0;
    // Lets the window events that are waiting run once.
    virtual QCoro::Task<> letEventsRun() = 0;
    // The closing check after a wait: false once `opening` has stopped; when the frame's "Multi"
    // item shows the panel closed, the panel is unloaded here and false comes back.
    virtual bool stillOpen(const supply_session::OpeningToken& opening) = 0;

    // Polling: the interval of TimerGETD's next tick, ms (1 to 65535), and the redraw of the
    // current view after a pass.
    virtual void setPollInterval(int milliseconds) = 0;
    virtual void DrawTrendPlots() = 0;

    // The poll timer TimerGETD.
    virtual bool pollTimerEnabled() const = 0;
    virtual void setPollTimerEnabled(bool enabled) = 0;
    // The texts of the axis labels of slot i's thumbnail (LabV(3i + k) ...).
    virtual void showAxisLabels(int slot, const AxisLabels& labels) = 0;
    // The busy pointer over the window, and back to the default.
    virtual void setBusyPointer(bool busy) = 0;
    // Recolours the connect grid's rows from their marks.
    virtual void PaintConnectGrid() = 0;
};

} // namespace multi_panel
