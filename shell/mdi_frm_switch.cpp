// The frame's commands: panel switching, the COM-port dialog, languages and the end of the
// program.

#include "shell/mdi_frm.h"

#include "platform/detached_task.h"
#include "platform/scope_guard.h"
#include "shell/language.h"
#include "shell/set_comm_frm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <exception>

namespace {

// Lets the events that are waiting run once before the coroutine goes on: a zero timer fires
// after the event queue has been worked through.
QCoro::Task<> letPendingEventsRun() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

} // namespace

QCoro::Task<> MDIFrm::MnuSC_S_Click() {
    return switchTo(Which::Single);
}

QCoro::Task<> MDIFrm::MnuSC_M_Click() {
    return switchTo(Which::Multi);
}

QCoro::Task<> MDIFrm::switchTo(Which which) {
    QPointer<MDIFrm> self(this);
    // One switch at a time: a second one waits until the first has shown its panel, so the two
    // panels can never be open together.
    while (switching_) {
        co_await qCoro(this, &MDIFrm::switchFinished);
        if (!self)
            co_return;
    }
    if (closing_)
        co_return;
    switching_ = true;
    // However the switch ends (an exception included), the next one may go ahead; a frame
    // destroyed meanwhile is not touched.
    platform::ScopeExit endSwitch([this, self] {
        if (!self)
            return;
        switching_ = false;
        emit switchFinished();
    });

    // 1. Close the other panel; its closing steps enable its item again.
    if (shell::Panel* other = which == Which::Single ? multi_.get() : single_.get())
        co_await other->unload();
    // 2. Handlers of the closed panel that were waiting resume here and find their item enabled.
    if (self)
        co_await letPendingEventsRun();
    if (!self)
        co_return;
    // 3. The panel-open sign.
    QAction* item = panelItem(which);
    item->setEnabled(false);
    // 4. Show the panel: its load step starts here; the next switch may go ahead meanwhile.
    shell::Panel* target = nullptr;
    QString failure;
    try {
        target = &panel(which);
        QCoro::Task<> shown = target->show();
        endSwitch.runNow();
        co_await std::move(shown);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = tr("The panel could not be opened.");
    }
    if (!self)
        co_return;
    endSwitch.runNow();
    if (failure.isEmpty())
        co_return;
    // A panel that did not open must not leave its item disabled: that would lock it (and the
    // COM-port dialog) for the rest of the run.
    if (!target || !target->isOpen())
        item->setEnabled(true);
    report(failure);
}

void MDIFrm::MnuSC_Exit_Click() {
    // No closing step of a panel runs and nothing is written or sent.
    closing_ = true;
    closeStepsDone_ = true;
    options_.endProgram(0);
}

void MDIFrm::MnuSet_Click() {
    MnuSet_Comm->setEnabled(MnuSC_S->isEnabled() && MnuSC_M->isEnabled());
}

void MDIFrm::MnuSet_Comm_Click() {
    if (setCommWindow_) {
        mdiArea_->setActiveSubWindow(setCommWindow_);
        return;
    }
    auto* dialog = new SetCommFrm(data_);
    setCommWindow_ = mdiArea_->addSubWindow(dialog);
    setCommWindow_->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Form_Load();
    setCommWindow_->show();
}

SetCommFrm* MDIFrm::setCommFrm() const {
    return setCommWindow_ ? qobject_cast<SetCommFrm*>(setCommWindow_->widget()) : nullptr;
}

void MDIFrm::MnuSet_Language_M_Click(int Index) {
    QString error;
    if (DefModule::LoadLanguage(Index, &error))
        return;
    // The language index could not be stored: the database is no longer usable.
    report(error);
    closing_ = true;
    closeStepsDone_ = true;
    options_.endProgram(1);
}

void MDIFrm::closeEvent(QCloseEvent* event) {
    if (closeStepsDone_) {
        event->accept();
        return;
    }
    // The panels close in a coroutine; the program ends when they have.
    event->ignore();
    if (!closing_)
        platform::startDetached("MDIForm_Unload", MDIForm_Unload());
}

QCoro::Task<> MDIFrm::MDIForm_Unload() {
    QPointer<MDIFrm> self(this);
    closing_ = true;
    while (switching_) {
        co_await qCoro(this, &MDIFrm::switchFinished);
        if (!self)
            co_return;
    }
    // The open children close with their own steps: the single-supply panel ends its session,
    // the multi-supply panel stores its view choice.
    for (shell::Panel* open : {single_.get(), multi_.get()}) {
        if (open && self)
            co_await open->unload();
    }
    if (!self)
        co_return;
    if (setCommWindow_)
        setCommWindow_->close();
    closeStepsDone_ = true;
    options_.endProgram(0);
}
