// Moving the supply's own programs between the grids and the supply: "Read Fro PS", "Save To PS",
// "Clear Table", and the reads and the reset of the connect sequence.

#include "single_panel/main_frm.h"

#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "platform/scope_guard.h"
#include "program_tables/program_transfer.h"
#include "program_tables/table_validity.h"
#include "single_panel/table_name_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <chrono>

using program_tables::GridKind;
using single_panel::OpeningToken;

namespace {

constexpr int kReadTries = 2; // GETP and GETM are tried twice
// How long a transfer lets an exchange in progress finish before it begins all the same.
constexpr std::chrono::milliseconds kLineWait{200};

constexpr int kProgramPage = 0;
constexpr int kExternalPage = 1;
constexpr int kPresetPage = 2;

// The opening and the supply a transfer started for: it goes on only while both hold, so that
// nothing read from or meant for one supply reaches another.
struct TransferTicket {
    OpeningToken opening;
    int connection = 0;
    bool current() const { return opening && opening->live() && opening->connection == connection; }
};

TransferTicket ticketOf(const OpeningToken& opening) {
    return {opening, opening ? opening->connection : 0};
}

// A transfer waits for the line's gate (at most kLineWait) and holds the poll off while it runs.
// False when the opening or the connection changed meanwhile: then nothing may be touched.
QCoro::Task<bool> startTransfer(platform::SerialLine& line, QTimer& poll, TransferTicket ticket) {
    if (!ticket.current())
        co_return false;
    co_await line.waitUntilFree(kLineWait);
    if (!ticket.current())
        co_return false;
    poll.stop();
    co_return true;
}

} // namespace

void MainFrm::connectTransferButtons() {
    MainFrmWindow& w = *window_;
    connect(w.CmdRS, &QPushButton::clicked, this,
            [this] { platform::startDetached("CmdRS_Click", CmdRS_Click()); });
    connect(w.CmdSS, &QPushButton::clicked, this,
            [this] { platform::startDetached("CmdSS_Click", CmdSS_Click()); });
    connect(w.CmdCT, &QPushButton::clicked, this, &MainFrm::CmdCT_Click);
}

// Asks the supply for one table with its tries; fill() takes a reply into the grid model and
// says whether it was accepted. True when a reply was taken; false also when the opening or the
// connection changed meanwhile, and then nothing more may be touched.
QCoro::Task<bool> MainFrm::readTableFromPS(protocol::Request request, protocol::CallSite site,
                                           bool (*fill)(program_tables::ProgramGrid&,
                                                        const QString&),
                                           program_tables::ProgramGrid& grid, bool& current) {
    const TransferTicket ticket = ticketOf(opening_);
    current = ticket.current();
    if (!current)
        co_return false;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        const QString reply = co_await FutComm(request, site);
        current = ticket.current();
        if (!current)
            co_return false;
        state.LastReply = reply;
        // The grid is filled whole before the window shows it again.
        if (fill(grid, reply))
            co_return true;
    }
    co_return false;
}

QCoro::Task<> MainFrm::ReadProgramFromPS() {
    bool current = false;
    const bool filled =
        co_await readTableFromPS(protocol::Request::getp(), protocol::CallSite::ReadProgram,
                                 &program_tables::fillProgramFromReply, window_->gridP, current);
    if (!current)
        co_return;
    if (filled)
        window_->showGrid(window_->gridP, window_->FGridP);
    CheckProgramTable();
}

QCoro::Task<> MainFrm::ReadPresetsFromPS() {
    bool current = false;
    const bool filled =
        co_await readTableFromPS(protocol::Request::getm(), protocol::CallSite::ReadPresets,
                                 &program_tables::fillPresetsFromReply, window_->gridM, current);
    if (!current)
        co_return;
    if (filled) {
        // The selectors of the presets read stand beside them on the preset page.
        window_->showGrid(window_->gridM, window_->FGridM);
        EnablePresetOptions();
    }
    CheckPresetTable();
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
    program_tables::resetExternalProgram(window_->gridE);
    window_->showGrid(window_->gridE, window_->FGridE);
    PlaceOutputChecks();
    for (int step = 1; step < int(window_->OutputCK.size()); ++step)
        window_->OutputCK[step]->setChecked(true);
}

QCoro::Task<> MainFrm::CmdRS_Click() {
    const TransferTicket ticket = ticketOf(opening_);
    if (!co_await startTransfer(Comm1(), TimerGETD, ticket))
        co_return;
    // The poll is switched on again however the read ends, while its supply is still the one.
    const platform::ScopeExit pollAgain([this, ticket] {
        if (ticket.current())
            TimerGETD.start();
    });
    const int page = window_->Tab1->currentIndex();
    if (page == kProgramPage) {
        MainFrmWindow& w = *window_;
        w.setCursor(Qt::BusyCursor);
        MainFrmWindow::enableControls({w.CmdRunStop, w.CmdRS, w.CmdSS, w.CmdCT}, false);
        co_await ReadProgramFromPS();
        if (!ticket.current())
            co_return;
        MainFrmWindow& after = *window_;
        after.TextP->hide();
        after.CmdRunStop->setEnabled(program_tables::timedRunEnabled(after.gridP, state.Connected));
        MainFrmWindow::enableControls({after.CmdRS, after.CmdSS, after.CmdCT}, true);
        after.unsetCursor();
    } else if (page == kPresetPage) {
        co_await ReadPresetsFromPS();
        if (!ticket.current())
            co_return;
        window_->TextM->hide();
    }
    const int shown = window_->Tab1->currentIndex();
    if (shown == kProgramPage || shown == kExternalPage)
        window_->CmdRS->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> MainFrm::CmdSS_Click() {
    const TransferTicket ticket = ticketOf(opening_);
    if (!co_await startTransfer(Comm1(), TimerGETD, ticket))
        co_return;
    const platform::ScopeExit pollAgain([this, ticket] {
        if (ticket.current())
            TimerGETD.start();
    });
    const int page = window_->Tab1->currentIndex();
    if (page == kProgramPage || page == kPresetPage) {
        const bool program = page == kProgramPage;
        MainFrmWindow& w = *window_;
        if (program) {
            w.setCursor(Qt::BusyCursor);
            MainFrmWindow::enableControls({w.CmdRunStop, w.CmdRS, w.CmdSS, w.CmdCT}, false);
        }
        // Every row is checked before the first one goes out: a row that the supply's fields
        // cannot hold stops the whole save, so the supply never keeps half a program.
        const program_tables::TransferPlan plan = program ? program_tables::planProgramSave(w.gridP)
                                                          : program_tables::planPresetSave(w.gridM);
        if (!plan.ok()) {
            platform::dialogs().message(window_, plan.error, QString(), platform::Buttons::Ok,
                                        platform::Icon::Warning);
            if (!ticket.current())
                co_return;
        }
        for (const program_tables::PlannedExchange& exchange : plan.exchanges) {
            const QString reply = co_await FutComm(exchange.request, exchange.site);
            if (!ticket.current())
                co_return;
            state.LastReply = reply;
        }
        if (program) {
            MainFrmWindow& after = *window_;
            after.CmdRunStop->setEnabled(
                program_tables::timedRunEnabled(after.gridP, state.Connected));
            MainFrmWindow::enableControls({after.CmdRS, after.CmdSS, after.CmdCT}, true);
            after.unsetCursor();
        }
    }
    CheckPresetTable();
    const int shown = window_->Tab1->currentIndex();
    if (shown == kProgramPage || shown == kExternalPage)
        window_->CmdSS->setFocus(Qt::OtherFocusReason);
}

void MainFrm::CmdCT_Click() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const int page = w.Tab1->currentIndex();
    switch (page) {
    case kProgramPage:
        program_tables::clearTable(w.gridP);
        w.showGrid(w.gridP, w.FGridP);
        CheckProgramTable();
        break;
    case kExternalPage:
        program_tables::clearTable(w.gridE);
        w.showGrid(w.gridE, w.FGridE);
        for (int step = 1; step < w.gridE.rows() && step < int(w.OutputCK.size()); ++step)
            w.OutputCK[step]->setChecked(true);
        CheckExternalTable();
        break;
    case kPresetPage:
        program_tables::clearTable(w.gridM);
        w.showGrid(w.gridM, w.FGridM);
        CheckPresetTable();
        break;
    default:
        return;
    }
    // The grid no longer shows a stored table.
    window_->CmbTableName[page]->setEditText(single_panel::kUntitled);
    window_->TextTableD[page]->clear();
}
