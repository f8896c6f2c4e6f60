#pragma once

#include "protocol/call_sites.h"
#include "protocol/command_frame.h"
#include "single_panel/connect_rules.h"
#include "single_panel/main_frm_state.h"
#include "single_panel/panel_opening.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <initializer_list>
#include <optional>

namespace single_panel {

// What the Setting page's OK needs of the window besides the window state: the exchange and the
// pause, the question, the controls of the page and the procedures it runs. The single-supply
// window implements it over its controls of the opening in progress.
class SettingView {
public:
    virtual ~SettingView() = default;

    virtual QCoro::Task<QString> FutComm(protocol::Request request, protocol::CallSite site) = 0;
    virtual QCoro::Task<> Delay(float seconds) = 0;

    virtual QString samplingListText() const = 0; // CboAS
    // Asks whether the new sampling time, which empties the live log, is wanted; true for Yes.
    virtual bool confirmSamplingChange() = 0;
    // CboAS shows the entry of this interval.
    virtual void showSamplingEntry(int seconds) = 0;
    // The sampler's part of a new interval: its schedule starts anew, its timer at the interval.
    virtual void samplingIntervalChanged() = 0;
    virtual void showStatusPanels(std::initializer_list<StatusPanel> panels) = 0;
    // The limit box brought within its range, as when it loses the focus.
    virtual void TextUVL_LostFocus() = 0;
    virtual QString uvlText() const = 0; // TextUVL
    // OptOutput: true for (0) "ON", false for (1) "OFF", nullopt when neither is chosen.
    virtual std::optional<bool> powerOnChoice() const = 0;
    virtual void CheckPresetTable() = 0;
    virtual void CheckProgramTable() = 0;
};

// The Setting page's OK (MainFrm.CmdOK_Click) as a widget-free procedure: the sampling time after
// a question, then the voltage upper limit written and read back, and the output state at
// power-on.
class SettingOk {
public:
    SettingOk(MainFrmState& state, SettingView& view) : s_(state), view_(view) {}

    QCoro::Task<> CmdOK_Click(OpeningToken opening);

    static constexpr float kPause = 0.1f; // s, after SOVP and after GOVP

private:
    MainFrmState& s_;
    SettingView& view_;
};

} // namespace single_panel
