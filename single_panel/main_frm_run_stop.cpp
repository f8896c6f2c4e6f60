// Running programs: CmdRunStop and the cycle boxes wired to Run and Stop, the External Timed
// Program's step timer, and the controls that Run and Stop read and set.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/detached_task.h"
#include "single_panel/control_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtGlobal>

using program_tables::GridKind;

void MainFrm::connectRunStop() {
    MainFrmWindow& w = *window_;
    // The procedure runs on by itself; the preset grid's double click comes here as a click.
    connect(w.CmdRunStop, &QPushButton::clicked, this,
            [this] { platform::startDetached("CmdRunStop_Click", CmdRunStop_Click()); });
    single_panel::ControlEvents* events = single_panel::ControlEvents::forWindow(this, window_);
    for (int i = 0; i < int(w.TextCycle.size()); ++i) {
        events->watch(w.TextCycle[i], [this, i](QEvent* event) {
            if (single_panel::focusMovedByWindowActivation(event))
                return false;
            if (event->type() == QEvent::FocusIn)
                TextCycle_GotFocus();
            else if (event->type() == QEvent::FocusOut)
                TextCycle_LostFocus(i);
            return false;
        });
    }
}

QCoro::Task<> MainFrm::CmdRunStop_Click() {
    return runStop_.CmdRunStop_Click();
}

void MainFrm::TimerE_Timer() {
    external_.TimerE_Timer();
}

void MainFrm::TextCycle_GotFocus() {
    if (!window_)
        return;
    // After the click that gave the focus has placed the cursor.
    for (QLineEdit* box : window_->TextCycle)
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
}

void MainFrm::TextCycle_LostFocus(int index) {
    if (!window_)
        return;
    QLineEdit* box = window_->TextCycle[index];
    box->setText(program_tables::cycleBoxText(box->text()));
}

// RunStopHost.

std::function<bool()> MainFrm::openingGuard() const {
    return [opening = opening_] { return opening && opening->live(); };
}

const program_tables::ProgramGrid& MainFrm::grid(GridKind kind) const {
    // With no window, an empty grid, from which nothing runs.
    static const program_tables::ProgramGrid none(GridKind::Program);
    return window_ ? gridView(kind)->grid() : none;
}

QString MainFrm::cycleText(int index) const {
    return window_ ? window_->TextCycle[index]->text() : QString();
}

bool MainFrm::outputTicked(int step) const {
    return window_ && step >= 1 && step < int(window_->OutputCK.size()) &&
           window_->OutputCK[step]->isChecked();
}

void MainFrm::setRunStopEnabled(bool enabled) {
    if (window_)
        window_->CmdRunStop->setEnabled(enabled);
}

void MainFrm::focusRunStop() {
    if (window_)
        window_->CmdRunStop->setFocus();
}

void MainFrm::setInternalControlsEnabled(bool enabled) {
    if (MainFrmWindow* w = window_)
        MainFrmWindow::enableControls({w->CmdRS, w->CmdSS, w->CmdCT, w->TextCycle[0]}, enabled);
}

void MainFrm::setExternalControlsEnabled(bool enabled) {
    MainFrmWindow* w = window_;
    if (!w)
        return;
    MainFrmWindow::enableControls(
        {w->FGridE, w->CmdRS, w->CmdSS, w->CmdCT, w->CmbTableName[1], w->TextCycle[1]}, enabled);
    for (int step = 1; step < int(w->OutputCK.size()); ++step)
        w->OutputCK[step]->setEnabled(enabled);
}

void MainFrm::showExternalRow(int row) {
    if (!window_)
        return;
    // As a program's change of the grid's row: the grid's cell events follow.
    window_->FGridE->moveTo(row, window_->gridE.col());
    if (window_)
        window_->TextE->hide();
}
