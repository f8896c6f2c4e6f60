/*
 * Opens an empty MDI child for a panel and undoes the open state when that child closes. Whatever
 * closes the window, be it the operator, unload() or show() itself, the path leads through a Close
 * event, which CloseWatcher turns into a call of closingSteps(). That clears window_ and enables
 * the menu item, so isOpen() and the item change together.
 */
#include "shell/empty_panel.h"

#include "shell/m_str.h"
#include "shell/mdi_frm.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {

namespace {

// Runs a panel's closing steps when its window is closed, however that happens.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QObject* parent, std::function<void()> onClose)
        : QObject(parent), onClose_(std::move(onClose)) {}

protected:
    // Runs the steps before the window handles the event, and passes on the base result so that
    // the close still goes ahead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            onClose_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClose_;
};

} // namespace

EmptyPanel::EmptyPanel(MDIFrm& frame, QAction* item, Design design)
    : frame_(frame), item_(item), design_(std::move(design)) {}

EmptyPanel::~EmptyPanel() {
    // Destroying the panel is no closing: the window goes without its closing steps.
    delete watcher_;
    if (window_)
        window_->deleteLater();
}

QCoro::Task<> EmptyPanel::show() {
    if (window_) {
        frame_.mdiArea()->setActiveSubWindow(window_);
        co_return;
    }
    window_ = frame_.mdiArea()->addSubWindow(new QWidget);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->setWindowTitle(design_.caption);
    watcher_ = new CloseWatcher(window_, [this] { closingSteps(); });
    // Installed before show() and the check below, so that even an immediate close runs the
    // closing steps.
    window_->installEventFilter(watcher_);
    window_->show();
    if (design_.closesWhenItemEnabled && item_->isEnabled())
        window_->close();
    co_return;
}

QCoro::Task<> EmptyPanel::unload() {
    if (window_)
        window_->close();
    co_return;
}

bool EmptyPanel::isOpen() const {
    return !window_.isNull();
}

void EmptyPanel::closingSteps() {
    // Cleared by hand because the QPointer would turn null only once the window is deleted, and
    // isOpen() would report true until then.
    window_ = nullptr; // the window deletes itself after the close
    item_->setEnabled(true);
}

std::unique_ptr<Panel> emptySinglePanel(MDIFrm& frame) {
    // The caption is fixed here with the language of the moment, in English " Single PS (Internal
    // Timed Program)".
    return std::make_unique<EmptyPanel>(frame, frame.MnuSC_S,
                                        EmptyPanel::Design{QStringLiteral(" Single PS (") +
                                                               MStr.Internal_Timed_Program +
                                                               QStringLiteral(")"),
                                                           false});
}

std::unique_ptr<Panel> emptyMultiPanel(MDIFrm& frame) {
    return std::make_unique<EmptyPanel>(frame, frame.MnuSC_M,
                                        EmptyPanel::Design{QStringLiteral("Multi PS"), true});
}

} // namespace shell
