#include "single_panel/setting_ok.h"

#include "single_panel/connect_rules.h"
#include "single_panel/setting_rules.h"

namespace single_panel {

using protocol::CallSite;
using protocol::Request;

QCoro::Task<> SettingOk::CmdOK_Click(OpeningToken opening) {
    if (!opening || !opening->live())
        co_return;

    // 1. The sampling time, after a question, because a new one empties the live log.
    const int seconds = samplingSecondsOf(view_.samplingListText());
    if (seconds != s_.SamplingInterval) {
        const bool yes = view_.confirmSamplingChange();
        if (!opening->live())
            co_return;
        if (yes) {
            s_.LiveLog.markEmpty();
            s_.SamplingInterval = seconds;
            view_.showStatusPanels({StatusPanel::Sampling});
            view_.samplingIntervalChanged();
        } else {
            // The list shows the interval that stays in effect.
            view_.showSamplingEntry(s_.SamplingInterval);
        }
    }

    // The limit and the output state at power-on go only to a supply that is connected: without
    // one they would write what the window shows for no supply (a limit of 0 V, or the limit
    // of a supply that answered an earlier connection) into one that merely missed its GMAX.
    if (!s_.Connected)
        co_return;

    // 2. The limit sent is the one the box shows once it is brought within its range, also
    // when OK is reached without the box losing the focus.
    view_.TextUVL_LostFocus();
    if (const auto units = uvlUnits(view_.uvlText())) {
        if (const auto sovp = Request::sovp(*units)) {
            co_await view_.FutComm(*sovp, CallSite::SettingSovp);
            if (!opening->live())
                co_return;
        }
    }
    // 3.
    co_await view_.Delay(kPause);
    if (!opening->live())
        co_return;
    // 4. The limit read back.
    const QString reply = co_await view_.FutComm(Request::govp(), CallSite::SettingGovp);
    if (!opening->live())
        co_return;
    const float limit = uvlOf(reply);
    // 5.
    co_await view_.Delay(kPause);
    if (!opening->live())
        co_return;
    // 6. The output state at power-on goes out only when one is chosen: neither is when the
    // supply's own could not be read, and a guess must not overwrite it.
    if (const std::optional<bool> on = view_.powerOnChoice()) {
        co_await view_.FutComm(Request::poww(*on ? protocol::Output::On : protocol::Output::Off),
                               CallSite::SettingPoww);
        if (!opening->live())
            co_return;
    }
    // 7.
    if (limit != s_.Uvl) {
        s_.Uvl = limit;
        view_.showStatusPanels({StatusPanel::Limit});
        view_.CheckPresetTable();
        view_.CheckProgramTable();
    }
}

} // namespace single_panel
