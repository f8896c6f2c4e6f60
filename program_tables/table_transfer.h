#pragma once

#include "program_tables/pages.h"
#include "program_tables/program_grid.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace program_tables {

// Moving the supply's own programs between the grids and the supply: "Read Fro PS", "Save To PS"
// and the two reads of the connect sequence, as widget-free procedures over a TransferHost.

// The window-state variables the transfers read and set.
struct TransferFields {
    const bool& Connected;
    QString& LastReply; // the reply of every exchange
};

enum class TransferButton { Read, Save }; // CmdRS, CmdSS

// What the transfers need of the window: the exchange, the line's gate, the poll timer and the
// controls of the opening in progress. The single-supply window implements it over its controls.
class TransferHost {
public:
    virtual ~TransferHost() = default;

    // One exchange with the supply; awaited characters, time-out and tries come from the call
    // site.
    virtual QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite site) = 0;
    // Waits until no exchange holds or awaits the line, or the time-out passes.
    virtual QCoro::Task<bool> waitForLine(std::chrono::milliseconds timeout) = 0;
    // True while the opening and the supply it was taken for last: a transfer takes it when it
    // begins and touches nothing once it turns false, so nothing read from or meant for one
    // supply reaches another.
    virtual std::function<bool()> supplyGuard() const = 0;
    virtual void switchPoll(bool on) = 0; // TimerGETD

    virtual Page currentPage() const = 0;
    // The contents of a grid, filled here before the window shows them again (showGrid).
    virtual ProgramGrid& tableGrid(GridKind kind) = 0;
    // The grid's contents into its table widget; the preset grid's selectors stand beside it.
    virtual void showGrid(GridKind kind) = 0;
    virtual void hideCellEditor(GridKind kind) = 0; // TextP, TextE, TextM
    virtual void setBusyPointer(bool busy) = 0;
    virtual void setRunStopEnabled(bool enabled) = 0;
    virtual void setTransferButtonsEnabled(bool enabled) = 0; // CmdRS, CmdSS, CmdCT
    virtual void focusTransferButton(TransferButton button) = 0;
    // Says why a save sends nothing (a warning box).
    virtual void showTransferRefusal(const QString& message) = 0;
    virtual void EnablePresetOptions() = 0;
    virtual void CheckProgramTable() = 0;
    virtual void CheckPresetTable() = 0;
};

class TableTransfer {
public:
    TableTransfer(TransferFields fields, TransferHost& host) : f_(fields), host_(host) {}

    // MainFrm.ReadProgramFromPS: GETP with its tries into FGridP; the program pass in any case.
    QCoro::Task<> ReadProgramFromPS();
    // MainFrm.ReadPresetsFromPS: GETM with its tries into FGridM, the selectors enabled by their
    // presets; the preset pass in any case.
    QCoro::Task<> ReadPresetsFromPS();
    // "Read Fro PS" and "Save To PS" on the current page, the poll held off meanwhile.
    QCoro::Task<> CmdRS_Click();
    QCoro::Task<> CmdSS_Click();

    // How long a transfer lets an exchange in progress finish before it begins all the same.
    static constexpr std::chrono::milliseconds kLineWait{200};

private:
    // Asks the supply for one table with the call site's tries; fill() takes a reply into the
    // grid and says whether it was accepted. nullopt when the opening or the supply changed
    // meanwhile: then nothing more may be touched.
    QCoro::Task<std::optional<bool>> readTable(protocol::Request request, protocol::CallSite site,
                                               bool (*fill)(ProgramGrid&, const QString&),
                                               GridKind kind);
    // Waits for the line (at most kLineWait) and switches the poll off; false when the opening or
    // the supply changed meanwhile.
    QCoro::Task<bool> startTransfer(const std::function<bool()>& current);

    TransferFields f_;
    TransferHost& host_;
};

} // namespace program_tables
