// Moving the supply's own programs between the grids and the supply: the transfers' wiring, the
// window's side of them (TransferHost), "Clear Table" and the reset of the External Timed
// Program. The procedures themselves are program_tables::TableTransfer.

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "program_tables/program_transfer.h"
#include "program_tables/table_validity.h"
#include "single_panel/table_name_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using program_tables::GridKind;
using single_panel::Page;

void MainFrm::connectTransferButtons() {
    MainFrmWindow& w = *window_;
    // The two transfers are coroutines, so a click only starts their task detached and the slot
    // returns at once; the text names the task. Clear Table finishes within the click and is
    // connected directly.
    connect(w.CmdRS, &QPushButton::clicked, this,
            [this] { platform::startDetached("CmdRS_Click", CmdRS_Click()); });
    connect(w.CmdSS, &QPushButton::clicked, this,
            [this] { platform::startDetached("CmdSS_Click", CmdSS_Click()); });
    connect(w.CmdCT, &QPushButton::clicked, this, &MainFrm::CmdCT_Click);
}

// Like the three procedures after it, this hands on the transfer's own task and adds no coroutine
// here; the caller awaits it or starts it detached.
QCoro::Task<> MainFrm::ReadProgramFromPS() {
    return transfer_.ReadProgramFromPS();
}

QCoro::Task<> MainFrm::ReadPresetsFromPS() {
    return transfer_.ReadPresetsFromPS();
}

QCoro::Task<> MainFrm::CmdRS_Click() {
    return transfer_.CmdRS_Click();
}

QCoro::Task<> MainFrm::CmdSS_Click() {
    return transfer_.CmdSS_Click();
}

void MainFrm::EnablePresetOptions() {
    if (!window_)
        return;
    for (int k = 1; k < int(window_->Option1.size()); ++k)
        window_->Option1[k]->setEnabled(program_tables::presetSelectable(window_->gridM, k));
}

void MainFrm::ResetExternalProgram() {
    if (!window_)
        return;
    // The grid's contents change first and the view is refreshed from them, then the output boxes
    // are placed and ticked. Ticking starts at 1, past the template in slot 0.
    program_tables::resetExternalProgram(window_->gridE);
    window_->showGrid(window_->gridE, window_->FGridE);
    PlaceOutputChecks();
    for (int step = 1; step < int(window_->OutputCK.size()); ++step)
        window_->OutputCK[step]->setChecked(true);
}

void MainFrm::CmdCT_Click() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    // The tab index is taken as the page, so the order in which the window adds its tabs must
    // match Page. The same number picks the name and description fields below.
    const auto page = Page(w.Tab1->currentIndex());
    switch (page) {
    case Page::InternalTimedProgram:
        program_tables::clearTable(w.gridP);
        w.showGrid(w.gridP, w.FGridP);
        CheckProgramTable();
        break;
    case Page::ExternalTimedProgram:
        program_tables::clearTable(w.gridE);
        w.showGrid(w.gridE, w.FGridE);
        // Two limits apply because the grid's row count and the number of boxes are separate: the
        // loop ends at whichever comes first, so no box index passes the end of the array.
        for (int step = 1; step < w.gridE.rows() && step < int(w.OutputCK.size()); ++step)
            w.OutputCK[step]->setChecked(true);
        CheckExternalTable();
        break;
    case Page::InternalPresetMemory:
        program_tables::clearTable(w.gridM);
        w.showGrid(w.gridM, w.FGridM);
        CheckPresetTable();
        break;
    // Pages without a program grid leave here, which also keeps their name and description
    // untouched.
    default:
        return;
    }
    // The grid no longer shows a stored table.
    window_->CmbTableName[int(page)]->setEditText(single_panel::kUntitled);
    window_->TextTableD[int(page)]->clear();
}

// TransferHost.

QCoro::Task<bool> MainFrm::waitForLine(std::chrono::milliseconds timeout) {
    return session_.waitUntilFree(timeout);
}

// The guard keeps its own copy of the opening and the connection number of this moment. If that
// number was 3 and a reconnection makes it 4, the guard turns false although the panel is still
// open. Without an opening it is false from the start.
std::function<bool()> MainFrm::supplyGuard() const {
    return [opening = opening_, connection = opening_ ? opening_->connection : 0] {
        return opening && opening->live() && opening->connection == connection;
    };
}

void MainFrm::switchPoll(bool on) {
    if (on)
        TimerGETD.start();
    else
        TimerGETD.stop();
}

program_tables::ProgramGrid& MainFrm::tableGrid(GridKind kind) {
    // A transfer reaches the grids only while its opening lives, and so its window; should
    // anything else ask while the window is closed, it gets a grid shown nowhere.
    if (!window_) {
        // The grid is made anew at each such call, so it has the kind asked for and keeps nothing
        // written to it earlier.
        closedGrid_ = program_tables::ProgramGrid(kind);
        return closedGrid_;
    }
    return gridView(kind)->grid();
}

void MainFrm::showGrid(GridKind kind) {
    // Contents and view come from the same gridView, which meets the window's demand that the two
    // belong together.
    if (window_)
        window_->showGrid(gridView(kind)->grid(), gridView(kind));
}

void MainFrm::hideCellEditor(GridKind kind) {
    if (window_)
        cellEditor(kind)->hide();
}

void MainFrm::setBusyPointer(bool busy) {
    if (!window_)
        return;
    if (busy)
        window_->setCursor(Qt::BusyCursor);
    else
        window_->unsetCursor();
}

void MainFrm::setTransferButtonsEnabled(bool enabled) {
    if (MainFrmWindow* w = window_)
        MainFrmWindow::enableControls({w->CmdRS, w->CmdSS, w->CmdCT}, enabled);
}

// Qt gives no focus to a disabled button, so the transfer buttons must be enabled again before
// this is called.
void MainFrm::focusTransferButton(program_tables::TransferButton button) {
    if (window_)
        (button == program_tables::TransferButton::Read ? window_->CmdRS : window_->CmdSS)
            ->setFocus(Qt::OtherFocusReason);
}

void MainFrm::showTransferRefusal(const QString& message) {
    platform::dialogs().message(window_, message, QString(), platform::Buttons::Ok,
                                platform::Icon::Warning);
}
