#pragma once

#include "program_tables/program_grid.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "single_panel/connect_rules.h"
#include "single_panel/main_frm_state.h"
#include "single_panel/panel_opening.h"
#include "single_panel/supply_readings.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <initializer_list>
#include <optional>

namespace single_panel {

// Connection and session of the single-supply panel: choosing an address, identifying the
// supply there and entering and leaving remote mode, as widget-free procedures over a
// ConnectionView. Each reads top to bottom as its algorithm.

// A roster row of MultiPS: its texts, empty for Null.
struct RosterEntry {
    QString description;
    QString location;
};

// What the connection needs of the window besides the window state: the exchange, the timers,
// the procedures it calls and the controls it sets. The single-supply window implements it over
// its controls of the opening in progress.
class ConnectionView {
public:
    virtual ~ConnectionView() = default;

    // One exchange with the supply at the address the panel drives.
    virtual QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite site) = 0;

    virtual QString addressListText() const = 0; // CmbAddr
    // SupplyAddress: the address the exchanges go to.
    virtual QString supplyAddress() const = 0;
    virtual void setSupplyAddress(const QString& address) = 0;
    // The MultiPS row of an address; nullopt when there is none.
    virtual std::optional<RosterEntry> rosterEntry(const QString& address) = 0;

    virtual void switchPoll(bool on) = 0; // TimerGETD
    // TimerPVC: on starts sampling from a fresh time base.
    virtual void switchSampler(bool on) = 0;
    virtual void DrawChartGrid() = 0;
    virtual QCoro::Task<> PollSupply() = 0; // one poll cycle
    virtual QCoro::Task<> ReadProgramFromPS() = 0;
    virtual void ResetExternalProgram() = 0;
    virtual QCoro::Task<> ReadPresetsFromPS() = 0;
    virtual void PlaceOutputChecks() = 0;

    virtual void setBusyPointer(bool busy) = 0;
    // TextEngineryD and TextLocation.
    virtual void showIdentity(const QString& description, const QString& location) = 0;
    // Status-bar panels (1 to 7) from the window state.
    virtual void showStatusPanels(std::initializer_list<StatusPanel> panels) = 0;
    virtual void showLockPicture() = 0;                     // ImageLock from the state
    virtual void setRemoteShown(bool shown) = 0;            // LcdRemote and ImageConent
    virtual void setDisplayAreaVisible(bool visible) = 0;   // LCD
    virtual void setUvlBoxText(const QString& text) = 0;    // TextUVL
    virtual void setSetValueBoxesEnabled(bool enabled) = 0; // TextSetVC(0), (1)
    // TextSetVC(0), (1): texts, and green when in range, else black.
    virtual void showSetValueBoxes(const QString& volt, const QString& curr, bool inRange) = 0;
    virtual program_tables::ProgramGrid& tableGrid(program_tables::GridKind kind) = 0;
    virtual void showGrid(program_tables::GridKind kind) = 0;
    virtual void setRunStopEnabled(bool enabled) = 0;
    virtual void setTransferButtonsEnabled(bool enabled) = 0; // CmdRS, CmdSS, CmdCT
    virtual void setAxisBoxesEnabled(bool enabled) = 0;
    virtual void showAxisTexts() = 0; // axis labels and boxes from the ranges
    // OptOutput: (0) "ON" for true, (1) "OFF" for false, neither for nullopt.
    virtual void setPowerOnChoice(std::optional<bool> on) = 0;
    // Each table-name box that does not show its first item gets "(Untitle)" selected, which
    // runs its selection handler.
    virtual void resetTableNameBoxes() = 0;
};

class Connection {
public:
    Connection(MainFrmState& state, SupplyReadings readings, ConnectionView& view)
        : s_(state), r_(readings), view_(view) {}

    // MainFrm.CmbAddr_Click: stop polling, end remote mode with the previous supply, connect the
    // supply at the address the list shows, poll again. A choice made while a change runs is
    // taken up by that change when it has connected, so the panel ends up connected to the
    // address the list shows.
    QCoro::Task<> CmbAddr_Click(OpeningToken opening);
    // MainFrm.EndSession: the sampler stops and the supply leaves remote mode (ENDS only while
    // the lock picture shows remote mode). Also runs while the opening unloads.
    QCoro::Task<> EndSession(OpeningToken opening);
    // MainFrm.ConnectSupply: identify the supply at SupplyAddress and set the window
    // up for it, or for no supply.
    QCoro::Task<> ConnectSupply(OpeningToken opening);

private:
    MainFrmState& s_;
    SupplyReadings r_;
    ConnectionView& view_;
};

} // namespace single_panel
