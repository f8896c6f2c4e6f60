// The panel's life: opening (set-up), page switch and closing (unload).

#include "single_panel/main_frm.h"
#include "single_panel/main_frm_window.h"

#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/scope_guard.h"
#include "program_tables/table_validity.h"
#include "shell/control_data.h"
#include "shell/m_str.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>

using single_panel::OpeningToken;
using single_panel::Page;
using single_panel::PanelOpening;

namespace {

constexpr int kPollIntervalMs = 400;
constexpr int kDesignComPort = 1;           // Comm1 as the window is designed
constexpr int kDefaultSamplingInterval = 3; // s
constexpr int kSamplingEntry3S = 2;         // "3S" in CboAS

} // namespace

MainFrm::MainFrm(MDIFrm& frame, QObject* parent)
    : QObject(parent),
      session_(
          platform::LineSettings{
              .baud = 9600, .stopBits = 1, .receiveBufferSize = 1536, .sendBufferSize = 1536},
          supply_session::SessionOptions{.closeAfterExchange = true,
                                         .emptyAtOnceWhenUnopenable = false,
                                         .closingSites = {protocol::CallSite::EndSessionEnds}}),
      frame_(frame), data_(frame.controlData()), item_(frame.MnuSC_S),
      poll_(state, readings(), *this, external_) {
    TimerGETD.setInterval(kPollIntervalMs);
    TimerGETD.setTimerType(Qt::PreciseTimer);
    connect(&TimerGETD, &QTimer::timeout, this, &MainFrm::TimerGETD_Timer);
    connect(&TimerPVC, &program_tables::DataLogSampler::sampled, this, &MainFrm::liveSampleTaken);
    connect(&TimerE, &QTimer::timeout, this, &MainFrm::TimerE_Timer);
}

MainFrm::~MainFrm() {
    // The program ends: coroutines still waiting find their opening gone and touch nothing.
    if (opening_) {
        opening_->unloading = opening_->closed = opening_->gone = true;
        opening_.reset();
    }
    session_.setOpening(nullptr);
    if (subWindow_)
        subWindow_->deleteLater();
}

single_panel::SupplyReadings MainFrm::readings() {
    return {state.ReadVolt, state.ReadCurr, state.ReadWatt, state.CcMode};
}

QWidget* MainFrm::openWindow() const {
    return window_;
}

bool MainFrm::isOpen() const {
    return opening_ != nullptr;
}

QCoro::Task<> MainFrm::show() {
    if (opening_) {
        if (subWindow_)
            frame_.mdiArea()->setActiveSubWindow(subWindow_);
        co_return;
    }
    opening_ = std::make_shared<PanelOpening>();
    session_.setOpening(opening_);
    window_ = new MainFrmWindow;
    subWindow_ = frame_.mdiArea()->addSubWindow(window_);
    subWindow_->installEventFilter(this);
    window_->TextLocation->installEventFilter(this);
    window_->TextEngineryD->installEventFilter(this);
    connect(window_->CmbAddr, &QComboBox::activated, this,
            [this] { platform::startDetached("CmbAddr_Click", CmbAddr_Click()); });
    connect(window_->Tab1, &QTabWidget::currentChanged, this, [this] { Tab1_Click(); });
    connectFrontPanel();
    connectSetPoints();
    connectSetting();
    connectLayout();
    connectProgramTables();
    connectDataLog();
    connectRunStop();
    subWindow_->show();
    co_await Form_Load();
}

QCoro::Task<> MainFrm::unload() {
    if (!opening_)
        co_return;
    // The mark lives in the opening, which this task holds: it is cleared however the unload
    // ends, and never written after the panel itself is gone.
    const OpeningToken opening = opening_;
    if (opening->unloadRunning) {
        co_await qCoro(this, &MainFrm::unloaded);
        co_return;
    }
    const platform::UnderWay running(opening->unloadRunning);
    co_await Form_Unload();
}

bool MainFrm::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: the watched controls also send events while they are destroyed.
    if (event->type() == QEvent::Close && watched == subWindow_) {
        // The close button runs the closing steps, which remove the window themselves.
        event->ignore();
        platform::startDetached("Form_Unload", unload());
        return true;
    }
    if (event->type() == QEvent::KeyRelease && window_) {
        if (watched == window_->TextLocation)
            TextLocation_KeyUp();
        else if (watched == window_->TextEngineryD)
            TextEngineryD_KeyUp();
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> MainFrm::Form_Load() {
    const OpeningToken opening = opening_;
    MainFrmWindow& w = *window_;
    frame_.setCursor(Qt::BusyCursor);
    // Pictures of this opening's controls: the output switch starts at "on" until the first
    // front-panel reading; the lock picture shows nothing until remote mode is entered.
    state.ImageOnOff = PictureItem::OutputOn;
    state.ImageLock = PictureItem::kNone;
    showOutputSwitch();
    showLockPicture();
    w.gridP.cutToHeader();
    w.gridE.cutToHeader();
    w.gridM.cutToHeader();
    w.CmbCMin->addItems(program_tables::axisBoxEntries(program_tables::AxisBox::CmbCMin));
    w.CmbCMax->addItems(program_tables::axisBoxEntries(program_tables::AxisBox::CmbCMax));
    state.SupplyAddress = QStringLiteral("00");
    showCaption();
    state.SamplingInterval = kDefaultSamplingInterval;
    TimerPVC.setTimerInterval(program_tables::DataLogSampler::kDesignIntervalMs);
    ResetPanelHover();
    applyLanguage();
    FillTableNameLists();
    applyPortNumber();
    if (!opening->live()) // closed while its message was shown
        co_return;
    LoadPropertySettings();
    Tab1_Click();

    // Choosing the first address connects to the supply there.
    {
        const QSignalBlocker quiet(w.CmbAddr);
        w.CmbAddr->setCurrentIndex(0);
    }
    co_await CmbAddr_Click();
    if (!opening->live())
        co_return;
    frame_.unsetCursor();
    if (currentPage() != Page::InternalTimedProgram)
        window_->Tab1->setCurrentIndex(int(Page::InternalTimedProgram));
}

void MainFrm::applyPortNumber() {
    QString error;
    if (!Comm1().setComNumber(data_.CommPortNo, &error)) {
        platform::dialogs().message(window_, error, QString());
        return;
    }
    // As the window is designed its port is COM1 and stays closed until the first exchange;
    // another stored port is opened here, so that a port that cannot be used is reported once.
    if (data_.CommPortNo == kDesignComPort)
        return;
    if (!Comm1().open()) {
        platform::dialogs().message(window_,
                                    QStringLiteral("COM%1 (%2) cannot be opened.")
                                        .arg(data_.CommPortNo)
                                        .arg(Comm1().devicePath()),
                                    QString());
    }
}

void MainFrm::LoadPropertySettings() {
    if (window_)
        window_->CboAS->setCurrentIndex(kSamplingEntry3S);
}

void MainFrm::showCaption() {
    if (window_)
        window_->setWindowTitle(QStringLiteral(" Single PS (") +
                                window_->Tab1->tabText(window_->Tab1->currentIndex()) +
                                QStringLiteral(")"));
}

void MainFrm::Tab1_Click() {
    if (!window_)
        return;
    MainFrmWindow& w = *window_;
    const Page page = currentPage();
    const bool run = runStopCaption() == single_panel::RunStopCaption::Run;
    const bool timed = page == Page::InternalTimedProgram || page == Page::ExternalTimedProgram;
    const bool setting = page == Page::Setting;
    showCaption();
    if (timed)
        w.TextCycle[std::size_t(page)]->setEnabled(run);
    w.TextCycle[0]->setVisible(page == Page::InternalTimedProgram);
    w.TextCycle[1]->setVisible(page == Page::ExternalTimedProgram);

    using program_tables::timedRunEnabled;
    switch (page) {
    case Page::InternalTimedProgram:
        w.CmdRunStop->setEnabled(timedRunEnabled(w.gridP, state.Connected) &&
                                 !state.ExtProgramRunning);
        w.CmdRunStop->setText(state.IntProgramRunning ? MStr.Stop : MStr.Run);
        break;
    case Page::ExternalTimedProgram:
        w.CmdRunStop->setEnabled(timedRunEnabled(w.gridE, state.Connected));
        w.CmdRunStop->setText(state.ExtProgramRunning ? MStr.Stop : MStr.Run);
        break;
    case Page::InternalPresetMemory:
        w.CmdRunStop->setEnabled(w.gridM.dataRows() > 0 && !state.IntProgramRunning &&
                                 !state.ExtProgramRunning && state.Connected);
        w.CmdRunStop->setText(MStr.Run);
        break;
    case Page::DataLog:
    case Page::Setting:
        break;
    }
    // The External Timed Program lives in the PC alone: no reading from or saving to the supply.
    // The button strip stands under the three program pages, the chart-range strip under the
    // Data Log, and the table panel under every page but Setting.
    w.CmdRS->setVisible(page != Page::ExternalTimedProgram);
    w.CmdSS->setVisible(page != Page::ExternalTimedProgram);
    w.Picture3->setVisible(page <= Page::InternalPresetMemory);
    w.Picture4->setVisible(page == Page::DataLog);
    w.Picture2->setVisible(!setting);
    switch (page) {
    case Page::InternalTimedProgram:
        UpdateTableButtons();
        break;
    case Page::ExternalTimedProgram:
        PlaceOutputChecks();
        break;
    case Page::InternalPresetMemory:
        CheckPresetTable();
        break;
    case Page::DataLog:
        DrawChart();
        break;
    case Page::Setting:
        w.Toolbar2Buttons[1]->setEnabled(false);
        w.Toolbar2Buttons[4]->setEnabled(false);
        break;
    }
    if (!setting) {
        // The table panel's name and description boxes are the shown page's (one per page
        // before Setting).
        for (std::size_t i = 0; i < w.CmbTableName.size(); ++i) {
            const bool shown = i == std::size_t(page);
            w.CmbTableName[i]->setVisible(shown);
            w.TextTableD[i]->setVisible(shown);
            w.CmbTableName[i]->setEnabled(shown);
            w.TextTableD[i]->setEnabled(shown);
        }
        const bool log = page == Page::DataLog;
        w.Label2[3]->setText((log ? MStr.Log_Name : MStr.Tabel_Name) + QLatin1Char(':'));
        w.Label2[4]->setText((log ? MStr.Log_Description : MStr.Tabel_Description) +
                             QLatin1Char(':'));
        w.Label2[3]->adjustSize();
        w.Label2[4]->adjustSize();
    }
    w.Toolbar2Buttons[2]->setEnabled(!setting);
    w.Toolbar2Buttons[5]->setEnabled(w.Toolbar2Buttons[2]->isEnabled());
    Form_Resize();
}

QCoro::Task<> MainFrm::Form_Unload() {
    const OpeningToken opening = opening_;
    if (subWindow_)
        subWindow_->hide();
    // From here on the procedures of this opening stop at their next look; the end of remote
    // mode is the only exchange still to go.
    opening->unloading = true;
    TimerGETD.stop();
    if (state.MaxV > 0) {
        co_await connection_.EndSession(opening);
        if (opening->gone)
            co_return;
    }
    opening->closed = true;
    frame_.unsetCursor();
    stopTimers();
    external_.windowClosed();
    forgetPendingActions();
    // An exchange the closing cut short may have left the rest of its reply on the way: the port
    // closes once it has come, so that the next panel on this line does not take it for its own.
    Comm1().closeWhenSettled();
    co_await Comm1().waitUntilClosed();
    if (opening->gone)
        co_return;
    opening_.reset();
    session_.setOpening(nullptr);
    if (subWindow_) {
        subWindow_->removeEventFilter(this);
        subWindow_->deleteLater();
    }
    // The panel-open sign: "Single" is enabled again as the last closing step.
    item_->setEnabled(true);
    emit unloaded();
}

void MainFrm::stopTimers() {
    TimerPVC.switchOff();
    TimerGETD.stop();
    TimerE.stop();
}

void MainFrm::forgetPendingActions() {
    state.clearPendingActions();
    readings().markLost();
}
