// Connection and session: choosing an address, identifying the supply there and entering and
// leaving remote mode.

#include "single_panel/main_frm.h"

#include "platform/database.h"
#include "platform/number_text.h"
#include "platform/scope_guard.h"
#include "shell/def_module.h"
#include "shell/m_str.h"
#include "single_panel/connect_rules.h"
#include "single_panel/identity_fields.h"

#include <QComboBox>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <chrono>

using protocol::CallSite;
using protocol::Request;
using single_panel::OpeningToken;

namespace {

const QColor kInRangeColour(0, 128, 0);

void setTextColour(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

} // namespace

QCoro::Task<> MainFrm::CmbAddr_Click() {
    const OpeningToken opening = opening_;
    if (!opening || !opening->live())
        co_return;
    // A choice made while a change runs is taken up by that change when it has connected: the
    // panel ends up connected to the address the list shows.
    if (opening->addressChanging)
        co_return;
    const platform::UnderWay changing(opening->addressChanging);
    do {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // pending events run once
        if (!opening->live())
            co_return;
        DrawChartGrid();
        TimerGETD.stop();
        ++opening->connection; // a poll cycle of the previous supply stops at its next look
        co_await EndSession(opening);
        if (!opening->live())
            co_return;
        DefModule::SupplyAddress = window_->CmbAddr->currentText();
        co_await ConnectSupply(opening);
        if (!opening->live())
            co_return;
        TimerGETD.start();
    } while (window_->CmbAddr->currentText() != DefModule::SupplyAddress);
}

QCoro::Task<> MainFrm::EndSession(OpeningToken opening) {
    TimerPVC.switchOff();
    if (state.ImageLock == PictureItem::Locked) {
        const QString reply = co_await FutComm(Request::ends(), CallSite::EndSessionEnds);
        // Also during the unload, which comes here while its opening is no longer live.
        if (opening->closed)
            co_return;
        state.LastReply = reply;
        if (reply.startsWith(QLatin1String("OK"))) {
            state.ImageLock = PictureItem::Unlocked;
            showLockPicture();
        }
    }
    if (window_) {
        window_->LcdRemote->hide();
        window_->ImageConent->hide();
    }
}

QCoro::Task<> MainFrm::ConnectSupply(OpeningToken opening) {
    window_->setCursor(Qt::BusyCursor);
    // Nothing asked of or read from the previous supply reaches the new one.
    forgetPendingActions();
    state.LiveLog.markEmpty();

    // Roster row of the address.
    MainFrmWindow* w = window_;
    state.SupplyDescription.clear();
    state.SupplyLocation.clear();
    if (DefModule::RsMultiPS &&
        DefModule::RsMultiPS->findFirst(QStringLiteral("AddressID"), w->CmbAddr->currentText())) {
        state.SupplyDescription =
            platform::db::textOf(DefModule::RsMultiPS->value(single_panel::kDescriptionField));
        state.SupplyLocation =
            platform::db::textOf(DefModule::RsMultiPS->value(single_panel::kLocationField));
    }
    w->TextEngineryD->setText(state.SupplyDescription);
    w->TextLocation->setText(state.SupplyLocation);
    showStatusPanels({2, 3});

    state.Connected = false;
    QString reply = co_await FutComm(Request::gmax(), CallSite::ConnectGmax);
    if (!opening->live())
        co_return;
    state.LastReply = reply;
    w = window_;
    const auto ratings = single_panel::ratingsOf(reply);
    state.Connected = ratings.has_value();

    if (state.Connected) {
        state.MaxV = ratings->MaxV;
        state.MaxC = ratings->MaxC;
        showStatusPanels({1, 4, 5, 6});
        reply = co_await FutComm(Request::govp(), CallSite::ConnectGovp);
        if (!opening->live())
            co_return;
        state.Uvl = single_panel::uvlOf(reply);
        showStatusPanels({7});
        window_->TextUVL->setText(platform::shortestText(state.Uvl) + QLatin1Char('V'));

        reply = co_await FutComm(Request::sess(), CallSite::ConnectSess);
        if (!opening->live())
            co_return;
        state.LastReply = reply;
        if (reply.startsWith(QLatin1String("OK"))) {
            state.ImageLock = PictureItem::Locked;
            showLockPicture();
        }
        window_->LcdRemote->show();
        window_->ImageConent->show();
        for (QLineEdit* box : window_->TextSetVC)
            box->setEnabled(true);

        co_await ReadProgramFromPS();
        if (!opening->live())
            co_return;
        ResetExternalProgram();
        co_await ReadPresetsFromPS();
        if (!opening->live())
            co_return;

        w = window_;
        const program_tables::ProgramGrid& program = w->gridP;
        w->CmdRunStop->setEnabled(program.rows() > 1 &&
                                  platform::leadingNumber(program.text(1, 3)) +
                                          platform::leadingNumber(program.text(1, 4)) >
                                      0);
        MainFrmWindow::enableControls({w->CmdRS, w->CmdSS, w->CmdCT}, true);
        for (QComboBox* box : w->axisBoxes())
            box->setEnabled(true);
        single_panel::setAxisRanges(state, true);

        reply = co_await FutComm(*Request::geepRow(4), CallSite::ConnectGeepPowerOn);
        if (!opening->live())
            co_return;
        const auto powerOn = single_panel::powerOnOutputOf(reply);
        state.LastReply = powerOn.field;
        // An unreadable reply tells nothing: neither choice, as without a supply, so that OK
        // writes no guess into the supply.
        if (powerOn.on)
            window_->OptOutput[*powerOn.on ? 0 : 1]->setChecked(true);
        else
            clearPowerOnChoice();
    } else {
        w->LCD->hide();
        state.MaxC = state.MaxV = state.Uvl = 0;
        showStatusPanels({1, 4, 5, 6, 7});
        w->gridP.cutToHeader();
        w->gridE.cutToHeader();
        w->showGrid(w->gridP, w->FGridP);
        w->showGrid(w->gridE, w->FGridE);
        PlaceOutputChecks();
        w->gridM.cutToHeader();
        w->showGrid(w->gridM, w->FGridM);
        MainFrmWindow::enableControls({w->CmdRunStop, w->CmdRS, w->CmdSS, w->CmdCT}, false);
        for (QComboBox* box : w->axisBoxes())
            box->setEnabled(false);
        for (QLineEdit* box : w->TextSetVC)
            box->setEnabled(false);
        single_panel::setAxisRanges(state, false);
        clearPowerOnChoice();
    }

    w = window_;
    state.LiveLog.markEmpty();
    showAxisTexts();
    for (int i = 0; i < 4; ++i) {
        if (w->CmbTableName[i]->currentIndex() != 0) {
            w->CmbTableName[i]->setCurrentIndex(0);
            CmbTableName_Click(i);
        }
    }
    TimerPVC.restartSchedule();
    TimerPVC.switchOn();

    co_await PollSupply();
    if (!opening->live())
        co_return;
    reply = co_await FutComm(Request::gets(), CallSite::ConnectGets);
    if (!opening->live())
        co_return;
    state.LastReply = reply;
    const single_panel::SetValues set = single_panel::setValuesOf(reply);
    state.SetVText = set.SetVText;
    state.SetCText = set.SetCText;
    const single_panel::SetValueBoxes boxes = single_panel::setValueBoxesOf(set);
    w = window_;
    w->TextSetVC[0]->setText(boxes.volt);
    w->TextSetVC[1]->setText(boxes.curr);
    const bool inRange =
        single_panel::setValueBoxesInRange(boxes.volt, boxes.curr, state.Uvl, state.MaxC);
    for (QLineEdit* box : w->TextSetVC)
        setTextColour(box, inRange ? kInRangeColour : QColor(Qt::black));
    w->unsetCursor();
}

void MainFrm::clearPowerOnChoice() {
    if (!window_)
        return;
    const auto& options = window_->OptOutput;
    for (QRadioButton* option : options)
        option->setAutoExclusive(false);
    for (QRadioButton* option : options)
        option->setChecked(false);
    for (QRadioButton* option : options)
        option->setAutoExclusive(true);
}

void MainFrm::showStatusPanels(std::initializer_list<int> panels) {
    if (!window_)
        return;
    const auto texts = single_panel::statusPanelsOf(state, DefModule::SupplyAddress, MStr);
    for (int panel : panels)
        window_->StatusPanels[panel]->setText(texts[panel - 1]);
}

void MainFrm::showAxisTexts() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const single_panel::AxisTexts t = single_panel::axisTextsOf(state);
    for (int i = 0; i < 3; ++i) {
        w.PLabV[i]->setText(t.PLabV[i]);
        w.PLabC[i]->setText(t.PLabC[i]);
        w.PLabW[i]->setText(t.PLabW[i]);
        w.PLabT[i]->setText(t.PLabT[i]);
    }
    const QString boxTexts[8] = {t.CmbVMin, t.CmbVMax, t.CmbCMin, t.CmbCMax,
                                 t.CmbWMin, t.CmbWMax, t.CmbTMin, t.CmbTLen};
    const auto boxes = w.axisBoxes();
    for (int k = 0; k < 8; ++k) {
        // Writing the text is no choice of the operator: the boxes' own handlers do not run.
        const QSignalBlocker quiet(boxes[k]);
        boxes[k]->setEditText(boxTexts[k]);
    }
}
