#pragma once

// Empty stand-ins for the two panels, used until the real single-supply and multi-supply windows
// are plugged in: each opens an empty MDI child and follows the panel-open sign (its menu item is
// disabled while the window is open and enabled again when it closes).

#include "shell/panel.h"

#include <QPointer>
#include <QString>

class QAction;
class QMdiSubWindow;

namespace shell {

class EmptyPanel : public Panel {
public:
    struct Design {
        QString caption;
        // The multi-supply panel's load step closes the window at once when it finds its item
        // enabled (code of a closed opening that touched the window again).
        bool closesWhenItemEnabled = false;
    };
    EmptyPanel(MDIFrm& frame, QAction* item, Design design);
    ~EmptyPanel() override;

    QCoro::Task<> show() override;
    QCoro::Task<> unload() override;
    bool isOpen() const override;
    void applyLanguage() override {} // no controls yet

private:
    void closingSteps();

    MDIFrm& frame_;
    QAction* item_;
    Design design_;
    QPointer<QMdiSubWindow> window_;
    QPointer<QObject> watcher_; // runs the closing steps when the window closes
};

std::unique_ptr<Panel> emptySinglePanel(MDIFrm& frame);
std::unique_ptr<Panel> emptyMultiPanel(MDIFrm& frame);

} // namespace shell
