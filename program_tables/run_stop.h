#pragma once

#include "program_tables/external_program.h"
#include "program_tables/pages.h"
#include "program_tables/program_grid.h"
#include "program_tables/program_transfer.h"
#include "program_tables/run_stop_state.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace program_tables {

// Run and Stop of the single-supply window's CmdRunStop: the supply's Internal Timed Program
// (upload, RUNP; STOP), the PC-timed External Timed Program, and the recall of a preset (PROM,
// RUNM).

// The cycle-count box's text on leaving it (TextCycle_LostFocus): the number in it rounded to a
// whole number, halves away from zero, at most 9999; a text that begins with no number gives
// "0"; a minus sign stays.
QString cycleBoxText(const QString& text);
// The cycle count a run takes from its box: the number in it, rounded as the box does; nullopt
// outside 0-9999, where no run starts (0 runs until stopped).
std::optional<int> cycleCountOf(const QString& text);

// What Run on page 0 sends: PROP for the rows up to and including the first end row (every row
// without one), then RUNP with the cycle count. Empty when nothing may be sent: row 1 ends the
// program (no time), a row does not fit the supply's fields, or the count is outside 0-9999.
std::vector<PlannedExchange> planInternalRun(const ProgramGrid& grid, const QString& cycleText);

// One exchange with the supply, as MainFrm::FutComm: awaited count and time-out come from the
// call site; returns whatever arrived.
using Send = std::function<QCoro::Task<QString>(protocol::Request, protocol::CallSite)>;

// The window-state variables Run and Stop read and set (the External Timed Program's are the
// stepper's).
struct RunStopFields {
    const bool& Connected;
    bool& IntProgramRunning;
    bool& SkipPanelRead;
    QString& LastReply; // the reply of every exchange
};

// The controls Run and Stop read and set. The window implements it over its controls of the
// opening in progress.
class RunStopHost {
public:
    virtual ~RunStopHost() = default;

    // True while the opening in which it was taken lives: a procedure takes it when it begins
    // and touches nothing after a wait once it turns false, even if the panel has been opened
    // again meanwhile.
    virtual std::function<bool()> openingGuard() const = 0;

    // The current page of Tab1.
    virtual Page currentPage() const = 0;
    virtual const ProgramGrid& grid(GridKind kind) const = 0;
    virtual QString cycleText(int index) const = 0; // TextCycle(index)
    virtual bool outputTicked(int step) const = 0;  // OutputCK(step), 1 to 20
    virtual int selectedPreset() const = 0;         // the first selected Option1(k), 0 for none

    virtual RunCaption runStopCaption() const = 0;
    virtual void setRunStopCaption(RunCaption caption) = 0;
    virtual void setRunStopEnabled(bool enabled) = 0;
    virtual void focusRunStop() = 0;
    // CmdRS, CmdSS, CmdCT and TextCycle(0).
    virtual void setInternalControlsEnabled(bool enabled) = 0;
    // FGridE, CmdRS, CmdSS, CmdCT, OutputCK(1) to (20), CmbTableName(1) and TextCycle(1).
    virtual void setExternalControlsEnabled(bool enabled) = 0;
    // Makes a row of FGridE current and hides its cell editor TextE.
    virtual void showExternalRow(int row) = 0;

    virtual void CheckProgramTable() = 0;
    virtual void CheckExternalTable() = 0;
    virtual void UpdateTableButtons() = 0;
};

class RunStop {
public:
    // The stepper is the window's; its end of run is shown through the host from now on.
    RunStop(RunStopFields fields, RunStopHost& host, Send send, ExternalProgram& external);

    // MainFrm.CmdRunStop_Click: starts or stops the program of the current page. Does nothing
    // while no supply is connected.
    QCoro::Task<> CmdRunStop_Click();

private:
    QCoro::Task<> runInternal();
    QCoro::Task<> stopInternal();
    void runOrStopExternal();
    QCoro::Task<> runPreset();
    // Up to the call site's tries until a reply is accepted; nullopt when the opening ended
    // meanwhile (the caller then touches nothing).
    QCoro::Task<std::optional<bool>> tryUntilAccepted(protocol::Request request,
                                                      protocol::CallSite site,
                                                      std::function<bool()> live);
    void showInternal(const InternalRunView& view);

    RunStopFields f_;
    RunStopHost& host_;
    Send send_;
    ExternalProgram& external_;
};

} // namespace program_tables
