// What the single-supply panel's window does while it polls: a tick that brings nothing new
// touches no control, and a control that repaints costs no repaint of the window's frame.

#include "panel_fixture.h"

#include "tests/support/wait_until.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <map>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr int kConnectFrames = 8; // GMAX GOVP SESS GETP GETM GEEP GPAL GETS
constexpr int kRound = 4;         // GETD three times, then GPAL

// Counts the events by which widgets do work: painting, laying out, moving, showing, hiding,
// and changes of font, style, palette or tooltip.
class WidgetWork : public QObject {
public:
    std::set<const QObject*> ignored;
    std::map<std::string, int> seen; // "class name: event type" -> count

    bool eventFilter(QObject* watched, QEvent* event) override {
        static const std::set<QEvent::Type> kWork = {
            QEvent::Paint,         QEvent::UpdateRequest, QEvent::LayoutRequest,
            QEvent::Resize,        QEvent::Move,          QEvent::Show,
            QEvent::Hide,          QEvent::ShowToParent,  QEvent::HideToParent,
            QEvent::FontChange,    QEvent::StyleChange,   QEvent::PaletteChange,
            QEvent::ToolTipChange, QEvent::Polish,        QEvent::PolishRequest};
        if (watched->isWidgetType() && kWork.contains(event->type()) && !ignored.contains(watched))
            ++seen[std::string(watched->metaObject()->className()) + " " +
                   watched->objectName().toStdString() + ": " + std::to_string(int(event->type()))];
        return false;
    }

    std::string summary() const {
        std::string text;
        for (const auto& [what, count] : seen)
            text += what + " x" + std::to_string(count) + "; ";
        return text;
    }
};

TEST_F(PanelTest, ATickThatBringsNothingNewTouchesNoControl) {
    start({"00:40V/5A,v=12.3,i=1.5,out=on,load=10"});
    frame->show();
    openSingle();
    // Two rounds: readings, lamps and set values are on the panel.
    ASSERT_TRUE(waitForFrames(kConnectFrames + 2 * kRound));
    // No blinking text cursor; the control that had it repaints before the next frame goes out.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    ASSERT_TRUE(waitForFrames(int(frames().size()) + 1));

    WidgetWork work;
    work.ignored.insert(PanelControls(*panel).P_Light); // it blinks with every accepted reading
    qApp->installEventFilter(&work);
    // Two more rounds, and the reply of the last one handled before the next frame goes out.
    const int before = int(frames().size());
    ASSERT_TRUE(waitForFrames(before + 2 * kRound + 1));
    qApp->removeEventFilter(&work);
    EXPECT_EQ(work.summary(), "");
}

TEST_F(PanelTest, AControlThatRepaintsLeavesTheWindowFrameAlone) {
    start({"00:40V/5A,v=12.3,i=1.5"});
    frame->show();
    openSingle();
    PanelControls w(*panel);
    QPointer<QMdiSubWindow> sub = frame->mdiArea()->subWindowList().value(0);
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->widget(), w.form);
    ASSERT_TRUE(test_support::waitUntil([&] { return sub->isVisible(); }));

    WidgetWork work;
    qApp->installEventFilter(&work);
    w.TextEngineryD->update();
    const std::string lineEditPainted = "QLineEdit TextEngineryD: " + std::to_string(QEvent::Paint);
    ASSERT_TRUE(test_support::waitUntil([&] { return work.seen.contains(lineEditPainted); }));
    qApp->removeEventFilter(&work);
    const std::string framePainted = "QMdiSubWindow : " + std::to_string(QEvent::Paint);
    EXPECT_FALSE(work.seen.contains(framePainted)) << work.summary();
}

} // namespace
