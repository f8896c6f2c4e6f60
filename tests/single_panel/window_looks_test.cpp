// The single-supply window as a person sees it, connected to an emulated supply: every page at
// the minimum size and at one and a half times it, checked from the widgets' geometry and font
// metrics (the status bar along the bottom edge, no text over another or under a control, every
// text whole inside its control, the chart labels where their alignments put them). Each view
// is also saved as a picture beside the test executable, in window_looks/, for a person to look
// at.

#include "panel_fixture.h"

#include "platform/twips_colour.h"
#include "single_panel/window_layout.h"

#include "tests/support/shown_texts.h"
#include "tests/support/window_looks.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

namespace {

using namespace single_panel;
using test_support::ShownText;

// The window's outer size less its client area, as designed (twips).
const QSizeF kFrameAllowance = design::kMinimumWindow - design::kClientArea;

struct Size {
    const char* name;
    double scale; // of the minimum outer size
};
constexpr Size kSizes[] = {{"minimum", 1.0}, {"grown", 1.5}};

const char* const kPageNames[] = {"internal", "external", "preset", "datalog", "setting"};
constexpr int kDataLogPage = 3;

QRect looksPixels(const QRectF& twips) {
    using platform::twipsToPixelsRounded;
    return QRect(twipsToPixelsRounded(twips.left()), twipsToPixelsRounded(twips.top()),
                 twipsToPixelsRounded(twips.width()), twipsToPixelsRounded(twips.height()));
}

class WindowLooksTest : public PanelTest {
protected:
    PanelControls window() { return PanelControls(*panel); }

    void openConnected() {
        start({"00:40V/5A,v=12.3,i=1.5,uvl=41,out=on"});
        openSingle();
        frame->resize(1400, 900);
        frame->show();
        ASSERT_TRUE(panel->state.Connected);
    }

    // Gives the window this outer size (twips) by resizing its sub-window.
    void setOuterSize(QSizeF outer) {
        auto* sub = qobject_cast<QMdiSubWindow*>(window().form->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QSizeF client = outer - kFrameAllowance;
        const QSize want(platform::twipsToPixelsRounded(client.width()),
                         platform::twipsToPixelsRounded(client.height()));
        sub->resize(sub->size() + (want - window().form->size()));
        ASSERT_EQ(window().form->size(), want);
    }

    void showPage(int page) {
        window().Tab1->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }

    // The shown text of a label.
    ShownText textOf(const QLabel* label) {
        const std::vector<ShownText> texts = test_support::shownTexts(window().form);
        const auto found = std::find_if(texts.begin(), texts.end(),
                                        [&](const ShownText& t) { return t.control == label; });
        if (found == texts.end()) {
            ADD_FAILURE() << label->objectName().toStdString() << " shows no text";
            return {};
        }
        return *found;
    }

    // A control's rectangle in the window.
    QRect inWindow(const QWidget* control) {
        return QRect(control->mapTo(window().form, QPoint(0, 0)), control->size());
    }
};

TEST_F(WindowLooksTest, EveryPageAtTheMinimumAndGrownShowsItsTextsWholeAndTheStatusBarAtTheBottom) {
    openConnected();
    PanelControls w = window();

    for (const Size& size : kSizes) {
        setOuterSize(design::kMinimumWindow * size.scale);
        for (int page = 0; page < 5; ++page) {
            const QString view =
                QStringLiteral("%1_%2_%3").arg(page).arg(kPageNames[page]).arg(size.name);
            SCOPED_TRACE(view.toStdString());
            showPage(page);
            EXPECT_TRUE(test_support::keepPicture(w.form, QStringLiteral("window_looks"), view));

            // The status bar lies along the bottom edge, the window's full width (at the minimum
            // size that is its design place); nothing else stands on it.
            const QRect bar = w.StatusBar1->geometry();
            EXPECT_EQ(bar.bottom(), w.form->rect().bottom());
            EXPECT_EQ(bar.left(), 0);
            EXPECT_EQ(bar.width(), w.form->width());
            EXPECT_EQ(bar.height(), looksPixels(design::StatusBar1).height());
            if (size.scale == 1.0) {
                EXPECT_EQ(bar, looksPixels(design::StatusBar1));
            }
            for (const QObject* child : w.form->children()) {
                const auto* control = qobject_cast<const QWidget*>(child);
                if (control && control != w.StatusBar1 && control->isVisibleTo(w.form)) {
                    EXPECT_FALSE(control->geometry().intersects(bar))
                        << control->objectName().toStdString() << " on the status bar";
                }
            }

            // Every text whole in its control, under no other control and over no other label;
            // every toolbar button shown.
            test_support::expectLooksRight(w.form, view);
        }
    }
}

TEST_F(WindowLooksTest, ChartLabelsStandWhereTheirAlignmentsPutThem) {
    openConnected();
    PanelControls w = window();
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.name);
        setOuterSize(design::kMinimumWindow * size.scale);
        showPage(kDataLogPage);
        const QRect chart = inWindow(w.PP);

        // The window start ends under the chart's right edge, where the newest sample is; the
        // middle stands centred under the chart; the window end begins under its left edge
        // (its label stands 45 twips, three pixels, left of the chart).
        const QRect start = textOf(w.PLabT[0]).letters;
        const QRect middle = textOf(w.PLabT[1]).letters;
        const QRect end = textOf(w.PLabT[2]).letters;
        EXPECT_EQ(textOf(w.PLabT[0]).text, "0S");
        EXPECT_NEAR(start.x() + start.width(), chart.x() + chart.width(), 2);
        EXPECT_NEAR(middle.x() + middle.width() / 2.0, chart.x() + chart.width() / 2.0, 2);
        EXPECT_NEAR(end.x(), chart.x(), 3);

        // Voltages end at their labels' right edges, beside the chart's left edge; currents
        // begin at theirs, beside its right edge; powers end at the panel's right-hand labels'
        // edges.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const auto rightOf = [](const QRect& r) { return r.x() + r.width(); };
            EXPECT_EQ(rightOf(textOf(w.PLabV[i]).letters), rightOf(inWindow(w.PLabV[i])));
            EXPECT_LE(rightOf(textOf(w.PLabV[i]).letters), chart.x());
            EXPECT_EQ(textOf(w.PLabC[i]).letters.x(), inWindow(w.PLabC[i]).x());
            EXPECT_GE(textOf(w.PLabC[i]).letters.x(), rightOf(chart));
            EXPECT_EQ(rightOf(textOf(w.PLabW[i]).letters), rightOf(inWindow(w.PLabW[i])));
            EXPECT_LT(rightOf(textOf(w.PLabC[i]).letters), textOf(w.PLabW[i]).letters.x())
                << "the current and the power beside each other";
        }
    }
}

} // namespace
