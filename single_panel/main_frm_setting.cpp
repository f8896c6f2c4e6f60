// The Setting page: the sampling time of the live log, the supply's voltage upper limit and its
// output state at power-on.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "single_panel/control_events.h"
#include "single_panel/setting_rules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using protocol::CallSite;
using protocol::Request;

namespace {

// Fills the Setting page with defaults, tidies the voltage limit when its box is left and starts
// the OK procedure. That procedure runs in settingOk_, under the current opening. The functions at
// the end hand out the page's entries as text, as a yes or no, or as an optional choice, so their
// callers need no widgets. With no window they give empty text or no choice.
constexpr int kDefaultSamplingSeconds = 3;

// The texts keep the order of the list, so an index found in the copy is also an index of the
// combo box.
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
        // A focus change caused by switching windows is passed over, so the limit is neither
        // selected again nor rewritten when the user turns to another program and back.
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

// Changes the boxes only; state is left alone here. The limit offered is the supply's rated
// voltage with a V after it.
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
    // A negative index leaves the present choice standing.
    if (entry >= 0)
        window_->CboAS->setCurrentIndex(entry);
}

QCoro::Task<> MainFrm::CmdOK_Click() {
    return settingOk_.CmdOK_Click(opening_);
}

// SettingView.

QString MainFrm::samplingListText() const {
    return window_ ? window_->CboAS->currentText() : QString();
}

bool MainFrm::confirmSamplingChange() {
    // Any answer other than Yes counts as a refusal.
    return platform::dialogs().message(window_, single_panel::samplingChangeQuestion(), QString(),
                                       platform::Buttons::YesNo) == platform::Answer::Yes;
}

QString MainFrm::uvlText() const {
    return window_ ? window_->TextUVL->text() : QString();
}

// The result has three values: true for OptOutput[0], false for OptOutput[1], and nullopt when
// neither is chosen or the window is gone. Callers can thus tell a missing choice from false.
std::optional<bool> MainFrm::powerOnChoice() const {
    if (!window_)
        return std::nullopt;
    if (window_->OptOutput[0]->isChecked())
        return true;
    if (window_->OptOutput[1]->isChecked())
        return false;
    return std::nullopt;
}
