// The Setting page: the sampling time of the live log, the supply's voltage upper limit and its
// output state at power-on.

#include "single_panel/main_frm.h"

#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "single_panel/connect_rules.h"
#include "single_panel/control_events.h"
#include "single_panel/setting_rules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using protocol::CallSite;
using protocol::Request;

namespace {

constexpr float kSettingPause = 0.1f; // s, after SOVP and after GOVP
constexpr int kDefaultSamplingSeconds = 3;

QStringList entriesOf(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

} // namespace

void MainFrm::connectSetting() {
    MainFrmWindow& w = *window_;
    single_panel::ControlEvents* events = single_panel::ControlEvents::forWindow(this, window_);
    events->watch(w.TextUVL, [this](QEvent* event) {
        if (single_panel::focusMovedByWindowActivation(event))
            return false;
        if (event->type() == QEvent::FocusIn)
            TextUVL_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            TextUVL_LostFocus();
        return false;
    });
    connect(w.CmdDefault, &QPushButton::clicked, this, [this] { CmdDefault_Click(); });
    connect(w.CmdOK, &QPushButton::clicked, this,
            [this] { platform::startDetached("CmdOK_Click", CmdOK_Click()); });
}

void MainFrm::CmdDefault_Click() {
    if (!window_)
        return;
    showSamplingEntry(kDefaultSamplingSeconds);
    window_->TextUVL->setText(platform::shortestText(state.MaxV) + QLatin1Char('V'));
}

void MainFrm::TextUVL_GotFocus() {
    if (window_)
        window_->TextUVL->selectAll();
}

void MainFrm::TextUVL_LostFocus() {
    if (window_)
        window_->TextUVL->setText(single_panel::uvlBoxText(window_->TextUVL->text(), state.MaxV));
}

void MainFrm::showSamplingEntry(int seconds) {
    if (!window_)
        return;
    const int entry = single_panel::samplingEntryIndex(entriesOf(window_->CboAS), seconds);
    if (entry >= 0)
        window_->CboAS->setCurrentIndex(entry);
}

QCoro::Task<> MainFrm::CmdOK_Click() {
    const single_panel::OpeningToken opening = opening_;
    if (!opening || !opening->live() || !window_)
        co_return;

    // The sampling time, after a question, because a new one empties the live log.
    const int seconds = single_panel::samplingSecondsOf(window_->CboAS->currentText());
    if (seconds != state.SamplingInterval) {
        const platform::Answer answer = platform::dialogs().message(
            window_, single_panel::samplingChangeQuestion(), QString(), platform::Buttons::YesNo);
        if (!opening->live() || !window_)
            co_return;
        if (answer == platform::Answer::Yes) {
            state.LiveLog.markEmpty();
            state.SamplingInterval = seconds;
            showStatusPanels({6});
            samplingIntervalChanged();
        } else {
            // The list shows the interval that stays in effect.
            showSamplingEntry(state.SamplingInterval);
        }
    }

    // The limit and the output state at power-on go only to a supply that is connected: without
    // one they would write what the window shows for no supply (a limit of 0 V, or the limit
    // of a supply that answered an earlier connection) into one that merely missed its GMAX.
    if (!state.Connected)
        co_return;
    // The limit sent is the one the box shows once it is brought within its range, also when
    // OK is reached without the box losing the focus.
    TextUVL_LostFocus();
    if (const auto units = single_panel::uvlUnits(window_->TextUVL->text())) {
        if (const auto sovp = Request::sovp(*units)) {
            co_await FutComm(*sovp, CallSite::SettingSovp);
            if (!opening->live())
                co_return;
        }
    }
    co_await Delay(kSettingPause);
    if (!opening->live())
        co_return;
    const QString reply = co_await FutComm(Request::govp(), CallSite::SettingGovp);
    if (!opening->live())
        co_return;
    const float limit = single_panel::uvlOf(reply);
    co_await Delay(kSettingPause);
    if (!opening->live() || !window_)
        co_return;
    // The output state at power-on goes out only when one is chosen: neither is, when the
    // supply's own could not be read, and a guess must not overwrite it.
    const bool onAtPowerOn = window_->OptOutput[0]->isChecked();
    if (onAtPowerOn || window_->OptOutput[1]->isChecked()) {
        co_await FutComm(Request::poww(onAtPowerOn ? protocol::Output::On : protocol::Output::Off),
                         CallSite::SettingPoww);
        if (!opening->live())
            co_return;
    }
    if (limit != state.Uvl) {
        state.Uvl = limit;
        showStatusPanels({7});
        CheckPresetTable();
        CheckProgramTable();
    }
}
