/*
 * Turns raw mouse events into two callbacks by way of an event filter. A left press arms a flag, a
 * release over the control with the flag still set runs the click, and a double click runs its own
 * callback. The filter is a child of the control, so Qt deletes it together with the control.
 */
#include "multi_panel/control_clicks.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace multi_panel {

namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* control, std::function<void()> click, std::function<void()> doubleClick)
        : QObject(control), click_(std::move(click)), doubleClick_(std::move(doubleClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool over = control && control->rect().contains(mouse->position().toPoint());
            if (pressed_ && mouse->button() == Qt::LeftButton && over && click_) {
                // Cleared before the call, so a release delivered while the click runs, as in a
                // nested event loop, cannot run it again.
                pressed_ = false;
                click_();
            }
            pressed_ = false;
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // The release that ends the double click then finds no armed press and raises no
            // second click.
            pressed_ = false;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && doubleClick_)
                doubleClick_();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void()> click_;
    std::function<void()> doubleClick_;
    bool pressed_ = false;
};

} // namespace

void onClicks(QWidget* control, std::function<void()> click, std::function<void()> doubleClick) {
    control->installEventFilter(new ClickFilter(control, std::move(click), std::move(doubleClick)));
}

} // namespace multi_panel
