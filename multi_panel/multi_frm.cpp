// The panel's life: opening (load step), size changes and closing (unload).

#include "multi_panel/multi_frm.h"

#include "multi_panel/millimetres.h"
#include "multi_panel/mm_geometry.h"
#include "multi_panel/multi_frm_window.h"
#include "multi_panel/window_design.h"
#include "platform/database.h"
#include "platform/detached_task.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "shell/control_database.h"
#include "shell/m_str.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>

#include <stdexcept>

using supply_session::OpeningToken;

namespace {

constexpr int kDesignPollIntervalMs = 4000;
constexpr int kDefaultSamplingEntry = 1; // "  6S"
const QString kShowTandL = QStringLiteral("ShowTandL");
const QString kCommPort = QStringLiteral("CommPort");

supply_session::SessionOptions sessionOptions() {
    supply_session::SessionOptions options;
    // The port stays open from the first exchange to the unload; a port that cannot be opened
    // gives every exchange an empty reply at once.
    options.closeAfterExchange = false;
    options.emptyAtOnceWhenUnopenable = true;
    return options;
}

// The Property of a SYS row, positioned on it; nothing when the row is missing.
std::optional<QString> settingText(platform::db::Recordset* sys, const QString& object) {
    if (!sys || !sys->findFirst(QStringLiteral("Object"), object))
        return std::nullopt;
    return sys->value(QStringLiteral("Property")).toString();
}

} // namespace

MultiFrm::MultiFrm(MDIFrm& frame, QObject* parent)
    : QObject(parent), session(platform::LineSettings{}, sessionOptions()), Comm1(session.line()),
      frame_(frame), item_(frame.MnuSC_M) {
    TimerGETD.setInterval(kDesignPollIntervalMs);
    TimerGETD.setTimerType(Qt::PreciseTimer);
    connect(&TimerGETD, &QTimer::timeout, this,
            [this] { platform::startDetached("MultiFrm.TimerGETD_Timer", TimerGETD_Timer()); });
}

MultiFrm::~MultiFrm() {
    // The program ends: coroutines still waiting find their opening closed and touch nothing.
    if (opening_) {
        opening_->unloading = opening_->closed = true;
        opening_.reset();
    }
    if (subWindow_)
        subWindow_->deleteLater();
}

QWidget* MultiFrm::form() const {
    return window_;
}

bool MultiFrm::isOpen() const {
    return opening_ != nullptr;
}

bool MultiFrm::stillOpen(const OpeningToken& opening) {
    if (!opening || !opening->live() || opening != opening_)
        return false;
    if (item_->isEnabled()) {
        Form_Unload();
        return false;
    }
    return true;
}

QCoro::Task<> MultiFrm::show() {
    if (opening_) {
        if (subWindow_)
            frame_.mdiArea()->setActiveSubWindow(subWindow_);
        co_return;
    }
    const OpeningToken opening = std::make_shared<supply_session::Opening>();
    opening_ = opening;
    session.setOpening(opening);
    window_ = new MultiFrmWindow;
    subWindow_ = frame_.mdiArea()->addSubWindow(window_);
    // The window appears when its load step has ended, as a form does.
    subWindow_->hide();
    subWindow_->installEventFilter(this);
    connectControls();
    co_await Form_Load();
    if (opening->live() && subWindow_)
        subWindow_->show();
}

QCoro::Task<> MultiFrm::unload() {
    Form_Unload();
    // The other panel opens the port once the reply an exchange was waiting for has come.
    co_await Comm1.waitUntilClosed();
}

void MultiFrm::connectControls() {
    MultiFrmWindow& w = *window_;
    connect(&w, &MultiFrmWindow::resized, this, &MultiFrm::Form_Resize);
    for (int i = 1; i <= 17; ++i) {
        connect(w.button(i), &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
    }
    connect(w.CmbSample, &QComboBox::activated, this, &MultiFrm::CmbSample_Click);
    connect(w.CmdAutoScan, &QPushButton::clicked, this,
            [this] { platform::startDetached("MultiFrm.CmdAutoScan_Click", CmdAutoScan_Click()); });
    connect(w.CmdOKConnect, &QPushButton::clicked, this, &MultiFrm::CmdOKConnect_Click);
    connect(w.Check1, &QCheckBox::toggled, this, &MultiFrm::Check1_Click);
    connect(w.CmdCancel, &QPushButton::clicked, this, &MultiFrm::CmdCancel_Click);
    connectConnectPanel();
    connectSetPoints();
    connectGroupLogs();
    connectViews();
}

bool MultiFrm::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: the sub-window also sends events while it is destroyed.
    if (event->type() == QEvent::Close && watched == subWindow_) {
        // The close button runs the closing steps, which remove the window themselves.
        event->ignore();
        Form_Unload();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> MultiFrm::Form_Load() {
    const OpeningToken opening = opening_;
    TimerGETD.stop();
    // Code of a closed panel that touched the window again: it closes at once.
    if (item_->isEnabled()) {
        Form_Unload();
        co_return;
    }
    FillGroupLogList();
    if (state.SamplingInterval == 0)
        selectSamplingEntry(kDefaultSamplingEntry);
    item_->setEnabled(false);
    frame_.setCursor(Qt::BusyCursor);
    state.GapY = 2.0f;
    state.GapX = 3.0f;
    sizeFirstThumbnail();
    readDisplayMode();
    applyStoredPort();
    pressDisplayModeButton();

    co_await LoadSupplyRoster();
    if (!opening->live() || !stillOpen(opening))
        co_return;

    selectSamplingPeriod();
    state.SelectedChannel = 0;
    SelectChannel(0);
    showRosterCounts();
    for (QFrame* plot : window_->TP) {
        QPalette palette = plot->palette();
        palette.setColor(QPalette::WindowText, QColor(0x35, 0x35, 0x35));
        plot->setPalette(palette);
    }
    LayoutThumbnails();

    // One poll pass at once; it sets the timer's interval.
    co_await TimerGETD_Timer();
    if (!opening->live() || !stillOpen(opening))
        co_return;
    TimerGETD.start();
    applyLanguage();
}

void MultiFrm::sizeFirstThumbnail() {
    using multi_panel::mmGeometry;
    using multi_panel::setMmSize;
    MultiFrmWindow& w = *window_;
    const double width = frame_.controlData().ThumbnailW;
    setMmSize(w.TP[0], {width, frame_.controlData().ThumbnailH});
    setMmSize(w.TD[0], {width, mmGeometry(w.TD[0]).height()});
    setMmSize(w.TS[0], {width + 30, mmGeometry(w.TS[0]).height()});
}

void MultiFrm::readDisplayMode() {
    if (const auto stored = settingText(frame_.controlData().RsSys.get(), kShowTandL)) {
        state.DisplayMode = platform::roundToInt16(platform::leadingNumber(*stored));
        return;
    }
    state.DisplayMode = 1;
    if (!frame_.controlData().RsSys)
        return;
    platform::db::Error error;
    if (shell::storeSetting(*frame_.controlData().RsSys, kShowTandL, QStringLiteral("1"),
                            shell::IfMissing::Add, &error) == shell::StoreResult::Failed &&
        !platform::tellSharingFailure(window_, error))
        qWarning("MultiFrm.Form_Load: %s", qUtf8Printable(error.message));
}

void MultiFrm::applyStoredPort() {
    const auto stored = settingText(frame_.controlData().RsSys.get(), kCommPort);
    // Without the row the port is the one of this run (COM1 unless the COM-port dialog chose
    // another), opened by the first exchange.
    const int port = stored ? platform::roundToInt16(platform::leadingNumber(*stored))
                            : frame_.controlData().CommPortNo;
    QString error;
    if (Comm1.isOpen())
        Comm1.close();
    bool usable = Comm1.setComNumber(port, &error);
    if (usable && stored && !Comm1.open()) {
        usable = false;
        error = QStringLiteral("COM%1 (%2) cannot be opened.").arg(port).arg(Comm1.devicePath());
    }
    if (usable)
        return;
    // The load stops here: the window does not appear, and the frame reports the error and
    // enables "Multi" again.
    dropOpening();
    throw std::runtime_error(error.toStdString());
}

void MultiFrm::pressDisplayModeButton() {
    MultiFrmWindow& w = *window_;
    const int pressed = state.DisplayMode == 0 ? 2 : state.DisplayMode == 1 ? 3 : 4;
    for (int b = 2; b <= 4; ++b)
        w.setPressed(b, b == pressed);
}

void MultiFrm::selectSamplingPeriod() {
    if (state.SamplingInterval < 1) {
        selectSamplingEntry(kDefaultSamplingEntry);
        return;
    }
    // A period that no entry has (taken from a loaded log) leaves the list as it is.
    selectSamplingEntryOf(state.SamplingInterval);
}

void MultiFrm::showRosterCounts() {
    MultiFrmWindow& w = *window_;
    w.StatusPanels[8]->setText(MStr.Connect + QLatin1Char(':') +
                               QString::number(state.ConnectedCount));
    w.StatusPanels[9]->setText(MStr.Visible + QLatin1Char(':') +
                               QString::number(state.VisibleCount));
    w.StatusPanels[10]->setText(MStr.View + QStringLiteral(":Now"));
}

void MultiFrm::Form_Resize() {
    if (!window_)
        return;
    using multi_panel::pixelsToMm;
    MultiFrmWindow& w = *window_;
    const double top = multi_panel::design::kToolbar1Height;
    const double height = w.innerHeight() - top - pixelsToMm(w.StatusBar1->height());
    if (height > 0) {
        const double width = pixelsToMm(w.VS1->width());
        w.VS1->setGeometry(multi_panel::pixelRect({w.innerWidth() - width, top, width, height}));
    }
    ApplyViewMode();
    ArrangeThumbnails();
    if (!w.pressed(9) && !w.pressed(10))
        DrawTrendPlots();
}

void MultiFrm::Form_Unload() {
    const OpeningToken opening = opening_;
    if (!opening)
        return;
    // From here on the procedures of this opening stop at their next look, and an exchange
    // still waiting ends with what it has: nothing more goes out.
    opening->unloading = true;
    TimerGETD.stop();
    closeOutputDialog();
    // The port is free for the single-supply panel at once, or, when a reply is still arriving
    // for an exchange the closing cut short, once it has come (the panel switch waits for it).
    Comm1.closeWhenSettled();
    storeDisplayMode();
    dropOpening();
    // The panel-open sign: "Multi" is enabled again as the last closing step.
    item_->setEnabled(true);
    emit unloaded();
}

void MultiFrm::storeDisplayMode() {
    const auto stored = settingText(frame_.controlData().RsSys.get(), kShowTandL);
    if (!stored || platform::leadingNumber(*stored) == state.DisplayMode)
        return;
    platform::db::Error error;
    if (shell::storeSetting(*frame_.controlData().RsSys, kShowTandL,
                            QString::number(state.DisplayMode), shell::IfMissing::Skip,
                            &error) == shell::StoreResult::Failed &&
        !platform::tellSharingFailure(window_, error))
        qWarning("MultiFrm.Form_Unload: %s", qUtf8Printable(error.message));
}

void MultiFrm::dropOpening() {
    if (opening_)
        opening_->unloading = opening_->closed = true;
    session.setOpening(nullptr);
    opening_.reset();
    if (subWindow_) {
        subWindow_->removeEventFilter(this);
        subWindow_->hide();
        subWindow_->deleteLater();
    }
    restoreFramePointer();
}

void MultiFrm::restoreFramePointer() {
    frame_.unsetCursor();
}
