// Procedures of the program tables, the data log and the table store that connection, poll and
// page switch call. Each does the least those callers need until its own part of the panel is
// built: the reads fill the grids from the supply, everything else does nothing yet.

#include "single_panel/main_frm.h"

#include "program_tables/program_transfer.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int kReadTries = 2; // GETP and GETM are tried twice

} // namespace

QCoro::Task<> MainFrm::ReadProgramFromPS() {
    const single_panel::OpeningToken opening = opening_;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        const QString reply =
            co_await FutComm(protocol::Request::getp(), protocol::CallSite::ReadProgram);
        if (!opening->live())
            co_return;
        state.LastReply = reply;
        if (program_tables::fillProgramFromReply(window_->gridP, reply)) {
            window_->showGrid(window_->gridP, window_->FGridP);
            break;
        }
    }
    CheckProgramTable();
}

void MainFrm::ResetExternalProgram() {
    if (!window_)
        return;
    program_tables::resetExternalProgram(window_->gridE);
    window_->showGrid(window_->gridE, window_->FGridE);
    PlaceOutputChecks();
}

QCoro::Task<> MainFrm::ReadPresetsFromPS() {
    const single_panel::OpeningToken opening = opening_;
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        const QString reply =
            co_await FutComm(protocol::Request::getm(), protocol::CallSite::ReadPresets);
        if (!opening->live())
            co_return;
        state.LastReply = reply;
        if (program_tables::fillPresetsFromReply(window_->gridM, reply)) {
            window_->showGrid(window_->gridM, window_->FGridM);
            break;
        }
    }
    CheckPresetTable();
}

void MainFrm::PlaceOutputChecks() {}
void MainFrm::CheckProgramTable() {}
void MainFrm::CheckPresetTable() {}
void MainFrm::DrawChartGrid() {}
void MainFrm::DrawChart() {}
void MainFrm::TimerPVC_Timer() {}
void MainFrm::TimerE_Timer() {}
void MainFrm::UpdateTableButtons() {}
void MainFrm::CmbTableName_Click(int) {}
void MainFrm::ResetPanelHover() {}

// Only the first item, "(Untitle)", until the catalogue of stored tables is read.
void MainFrm::FillTableNameLists() {
    if (!window_)
        return;
    for (int i = 0; i < 4; ++i) {
        window_->CmbTableName[i]->clear();
        window_->CmbTableName[i]->addItem(QStringLiteral("(Untitle)"));
        window_->CmbTableName[i]->setCurrentIndex(0);
        window_->TextTableD[i]->clear();
    }
}
