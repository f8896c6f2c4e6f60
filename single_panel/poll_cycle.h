#pragma once

#include "single_panel/main_frm_state.h"
#include "single_panel/panel_opening.h"
#include "single_panel/poll_host.h"
#include "single_panel/supply_readings.h"

#include "program_tables/external_program.h"
#include "protocol/replies.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace single_panel {

// One poll cycle of the single-supply panel: turns the pending marks into commands in their order
// of precedence, then reads the supply (the whole front panel on every fourth read or while a
// program runs, else the measured values), decodes the reply into the readings and mirrors the
// front panel. Widget-free: it works on the window state, the readings and a PollHost.
class PollCycle {
public:
    // `external`: the panel's External Timed Program, whose due steps the cycle sends.
    PollCycle(MainFrmState& state, SupplyReadings readings, PollHost& host,
              program_tables::ExternalProgram& external)
        : s_(state), r_(readings), host_(host), external_(external) {}

    // Runs one cycle for the given opening. Returns at once, sending nothing, while an earlier
    // cycle of the opening is still running or an exchange holds the line. Ends at once,
    // touching nothing, when the opening stops being live or its address changes during a wait.
    QCoro::Task<> run(OpeningToken opening);

private:
    // The opening and connection a cycle runs for.
    struct Ticket {
        OpeningToken opening;
        int connection;
        bool current() const { return opening->live() && opening->connection == connection; }
    };

    QCoro::Task<> cycle(const Ticket& ticket);
    // One exchange whose reply goes to LastReply; false when the ticket ran out meanwhile.
    QCoro::Task<bool> exchange(const Ticket& ticket, protocol::Request request,
                               protocol::CallSite site);
    QCoro::Task<> sendTyped(const Ticket& ticket);
    QCoro::Task<> sendMouseSteps(const Ticket& ticket);
    QCoro::Task<bool> sendOutputToggle(const Ticket& ticket);
    QCoro::Task<bool> sendExternalStep(const Ticket& ticket);
    void applyFrontPanel(const protocol::GpalReply& panel);
    void applyProgramTimer(const protocol::GpalReply& panel);
    bool applyMeasuredValues(const QString& reply);
    void showReading(bool accepted);

    MainFrmState& s_;
    SupplyReadings r_;
    PollHost& host_;
    program_tables::ExternalProgram& external_;
};

} // namespace single_panel
