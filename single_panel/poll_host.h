#pragma once

#include "program_tables/run_stop_state.h"
#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "single_panel/window_layout.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace single_panel {

// The caption of CmdRunStop, which is the panel's program-running state for the current page;
// Run and Stop read and set the same one.
using RunStopCaption = program_tables::RunCaption;

// What the poll cycle needs of its panel besides the window state: the exchange and the pause,
// and the controls it reads and sets. MainFrm implements it over its controls; tests implement it
// with a script. The cycle calls a control operation only while its opening is live.
class PollHost {
public:
    virtual ~PollHost() = default;

    // One exchange with the supply; awaited characters and time-out come from the call site.
    virtual QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite site) = 0;
    virtual QCoro::Task<> Delay(float seconds) = 0;
    // An exchange of the panel is in progress or waits for the line.
    virtual bool lineBusy() const = 0;

    // Controls read.
    virtual QString setValueBoxText(int index) const = 0;            // TextSetVC(index)
    virtual QString externalStepCell(int row, int column) const = 0; // FGridE
    virtual RunStopCaption runStopCaption() const = 0;
    virtual Page currentPage() const = 0;

    // Controls set.
    virtual void showOutputSwitch() = 0;                        // ImageOnOff from the state
    virtual void setOutputSwitchTooltip(bool clickTurnsOn) = 0; // ImageOnOff, copied to LcdOutput
    virtual void showLockPicture() = 0;                         // ImageLock from the state
    virtual void setProgramTimerCaption(const QString& caption) = 0; // LcdTimer
    virtual void setProgramTimerVisible(bool visible) = 0;
    virtual void setRunStopCaption(RunStopCaption caption) = 0;
    // The supply's own program ended: CmdRunStop enabled when connected, the program buttons
    // and both cycle boxes enabled, caption Run.
    virtual void showProgramEnded() = 0;
    virtual void UpdateTableButtons() = 0;
    virtual void setProgramPictureVisible(bool visible) = 0; // Image1(2)
    virtual void DrawReadout() = 0;
    virtual void DrawSetValue(int index, bool highlight) = 0;
    virtual void showRegulationMode(bool constantCurrent) = 0; // LcdMd(0), LcdMd(1)
    virtual void toggleSamplingLamp() = 0;                     // P_Light blinks per reading
    virtual void hideSamplingLamp() = 0;
    virtual void setDisplayAreaVisible(bool visible) = 0; // LCD
};

} // namespace single_panel
