// The 400 ms poll and the controls the poll cycle reads and sets.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/detached_task.h"
#include "shell/m_str.h"
#include "shell/plain_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using single_panel::RunStopCaption;

// Starts a poll cycle on a timer tick and gives it access to the controls it reads and sets. A
// tick that finds the opening ended stops the timers instead. The cycle is a coroutine and can
// resume after the window has closed, so the functions below test window_ first. Without a window
// the getters give an empty or neutral value and the setters do nothing.
void MainFrm::TimerGETD_Timer() {
    if (!opening_ || !opening_->live()) {
        stopTimers();
        return;
    }
    // With no supply identified the tick does nothing. The cycle runs on by itself.
    if (state.MaxV > 0)
        platform::startDetached("TimerGETD_Timer", PollSupply());
}

QCoro::Task<> MainFrm::PollSupply() {
    // The cycle holds the opening's token; it never refers to this object after the opening has
    // stopped.
    co_await poll_.run(opening_);
}

QString MainFrm::setValueBoxText(int index) const {
    return window_ ? window_->TextSetVC[index]->text() : QString();
}

QString MainFrm::externalStepCell(int row, int column) const {
    return window_ ? window_->gridE.text(row, column) : QString();
}

// The button's text is itself the record of Run or Stop and is read back by comparing it with the
// captions in MStr. Any other text gives Other, which setRunStopCaption ignores.
RunStopCaption MainFrm::runStopCaption() const {
    if (!window_)
        return RunStopCaption::Other;
    const QString caption = window_->CmdRunStop->text();
    if (caption == MStr.Run)
        return RunStopCaption::Run;
    if (caption == MStr.Stop)
        return RunStopCaption::Stop;
    return RunStopCaption::Other;
}

single_panel::Page MainFrm::currentPage() const {
    // The tab index is cast as it stands, so the order of the tabs must match the values of Page.
    return static_cast<single_panel::Page>(window_ ? window_->Tab1->currentIndex() : 0);
}

void MainFrm::setOutputSwitchTooltip(bool clickTurnsOn) {
    if (!window_)
        return;
    const QString tip =
        shell::plainToolTip(clickTurnsOn ? MStr.Click_to_Output_On : MStr.Click_to_Output_Off);
    window_->ImageOnOff->setToolTip(tip);
    window_->LcdOutput->setToolTip(tip);
}

void MainFrm::setProgramTimerCaption(const QString& caption) {
    if (window_)
        window_->LcdTimer->setText(caption);
}

void MainFrm::setProgramTimerVisible(bool visible) {
    if (window_)
        window_->LcdTimer->setVisible(visible);
}

void MainFrm::setRunStopCaption(RunStopCaption caption) {
    if (window_ && caption != RunStopCaption::Other)
        window_->CmdRunStop->setText(caption == RunStopCaption::Run ? MStr.Run : MStr.Stop);
}

void MainFrm::showProgramEnded() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    // Run is offered again only while a supply is connected; the other controls come back in
    // either case.
    w.CmdRunStop->setEnabled(state.Connected);
    MainFrmWindow::enableControls({w.CmdRS, w.CmdSS, w.CmdCT, w.TextCycle[0], w.TextCycle[1]},
                                  true);
    w.CmdRunStop->setText(MStr.Run);
}

void MainFrm::setProgramPictureVisible(bool visible) {
    if (window_)
        window_->Image1_2->setVisible(visible);
}

void MainFrm::showRegulationMode(bool constantCurrent) {
    if (!window_)
        return;
    window_->LcdMd[0]->setVisible(constantCurrent);
    window_->LcdMd[1]->setVisible(!constantCurrent);
}

void MainFrm::toggleSamplingLamp() {
    // The lamp's visibility is the only record of its phase. isVisible is also false while a
    // parent is hidden, and a call then leaves the lamp set to show.
    if (window_)
        window_->P_Light->setVisible(!window_->P_Light->isVisible());
}

void MainFrm::hideSamplingLamp() {
    if (window_)
        window_->P_Light->hide();
}

void MainFrm::setDisplayAreaVisible(bool visible) {
    if (window_)
        window_->LCD->setVisible(visible);
}
