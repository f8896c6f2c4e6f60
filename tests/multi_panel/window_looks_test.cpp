// The multi-supply window as a person sees it, at its design size, with three emulated supplies:
// the thumbnail matrix in each display mode, the enlarged view, both set-up panels and the output
// dialog of each group-log action. Every view is checked from the widgets' geometry and font
// metrics (every text whole in its control, under no other control and over no other label,
// every toolbar button shown), and its picture is kept in multi_looks/ beside the test
// executable.

#include "multi_fixture.h"

#include "multi_panel/out_put_frm.h"

#include "tests/support/wait_until.h"
#include "tests/support/window_looks.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>

namespace {

using namespace std::chrono_literals;

const QString kPictures = QStringLiteral("multi_looks");

class MultiWindowLooks : public MultiPanelTest {
protected:
    // An open panel at its design size whose roster shows the three supplies of `./run.sh`.
    void openWithThreeSupplies() {
        start({{"00:20V/10A", "05:40V/5A", "13:60V/3.3A"}});
        keepRosterRows(16);
        execute("UPDATE MultiPS SET Visible = 1, Connect = 1 WHERE AddressID IN ('00','05','13')");
        requery();
        openMulti();
        multi->TimerGETD.stop();
        auto* sub = qobject_cast<QMdiSubWindow*>(window().form()->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QSize design = window().form()->sizeHint(); // the design's client area
        sub->resize(sub->size() + (design - window().form()->size()));
        ASSERT_EQ(window().form()->size(), design);
    }

    void look(QWidget* shown, const QString& view) {
        SCOPED_TRACE(view.toStdString());
        QCoreApplication::processEvents();
        EXPECT_TRUE(test_support::keepPicture(shown, kPictures, view));
        test_support::expectLooksRight(shown, view);
    }
};

TEST_F(MultiWindowLooks, EveryViewAndSetUpPanelShowsItsTextsWhole) {
    openWithThreeSupplies();
    const MultiWindowControls w = window();
    const struct {
        int button;
        const char* view;
    } displayModes[] = {{2, "matrix_digital"}, {3, "matrix_log"}, {4, "matrix_digital_and_log"}};
    for (const auto& mode : displayModes) {
        w.button(mode.button)->trigger();
        look(w.form(), QLatin1String(mode.view));
    }
    w.button(6)->trigger();
    ASSERT_TRUE(w.PBS()->isVisible());
    look(w.form(), QStringLiteral("enlarged"));
    w.button(7)->trigger();

    w.button(9)->trigger();
    ASSERT_TRUE(w.PBC()->isVisible());
    look(w.form(), QStringLiteral("connect_setup"));
    w.button(9)->trigger();

    w.button(10)->trigger();
    ASSERT_TRUE(w.PBT()->isVisible());
    look(w.form(), QStringLiteral("thumbnail_setup"));
    w.button(10)->trigger();
}

TEST_F(MultiWindowLooks, TheOutputDialogOfEachGroupLogActionShowsItsTextsWhole) {
    openWithThreeSupplies();
    const struct {
        int button;
        const char* view;
    } actions[] = {{12, "output_save"}, {14, "output_export"}, {17, "output_print"}};
    for (const auto& action : actions) {
        window().button(action.button)->trigger();
        ASSERT_TRUE(test_support::waitUntil([&] { return multi->outputDialog() != nullptr; }, 5s));
        OutPutFrm* dialog = multi->outputDialog();
        look(dialog, QLatin1String(action.view));
        dialog->close();
        ASSERT_TRUE(test_support::waitUntil([&] { return multi->outputDialog() == nullptr; }, 5s));
    }
}

TEST_F(MultiWindowLooks, TheFrameWithThePanelShowsItsTextsWhole) {
    openWithThreeSupplies();
    look(frame.get(), QStringLiteral("frame_with_panel"));
}

} // namespace
