// How the window's texts are set: the font its design widths hold, the page control's tabs, the
// chart labels' alignments and the status bar docked to the bottom edge.

#include "single_panel/main_frm_window.h"

#include "platform/fitted_text.h"
#include "platform/twips_colour.h"
#include "single_panel/window_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <array>
#include <utility>

namespace {

// The window's controls were sized for captions about as wide as this platform's sans-serif
// font sets them at 7.5 points (10 pixels); at the platform's usual 9 points the chart labels,
// the axis captions and the Setting page's captions run past their controls.
constexpr double kWindowPointSize = 7.5;
// The chart-range boxes keep a third of their width for the drop-down button and the frame; their
// texts ("200W", "120S") fit the rest at the smallest readable size.
constexpr double kAxisBoxPointSize = platform::kSmallestTextPoints;

// Padding beside a tab's caption (pixels): the five captions then share the page control's
// width at its minimum, where the style's own padding pushes the last tabs out of sight.
constexpr int kTabCaptionPadding = 8;

class CompactTabs : public QProxyStyle {
public:
    CompactTabs() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace)
            return kTabCaptionPadding;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void MainFrmWindow::useDesignFont() {
    QFont font = this->font();
    font.setPointSizeF(kWindowPointSize);
    setFont(font);
}

void MainFrmWindow::applyLooks() {
    for (QComboBox* box : axisBoxes()) {
        QFont font = box->font();
        font.setPointSizeF(kAxisBoxPointSize);
        box->setFont(font);
    }
    // All five table buttons in the toolbar's width, with no handle to move it by.
    Toolbar2->setMovable(false);
    Toolbar2->setIconSize(QSize(12, 12));

    auto* tabStyle = new CompactTabs;
    tabStyle->setParent(Tab1->tabBar());
    Tab1->tabBar()->setStyle(tabStyle);

    // The level labels stand beside the chart: the voltages right-aligned against its left
    // edge, the currents left-aligned from its right edge, the powers right-aligned at the
    // panel's edge. The time labels end under the chart's right edge (the newest sample), stand
    // centred under its middle and begin under its left edge.
    for (int i = 0; i < 3; ++i) {
        PLabV[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PLabC[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        PLabW[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    PLabT[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PLabT[1]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    PLabT[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // In the colours of their traces; the time in light grey.
    const std::pair<std::array<QLabel*, 3>*, QColor> colours[] = {{&PLabV, QColor(255, 255, 0)},
                                                                  {&PLabC, QColor(255, 0, 0)},
                                                                  {&PLabW, QColor(0, 192, 0)},
                                                                  {&PLabT, QColor(224, 224, 224)}};
    for (const auto& [labels, colour] : colours)
        for (QLabel* label : *labels) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colour);
            label->setPalette(palette);
        }

    StatusBar1->setAutoFillBackground(true); // nothing behind it shows through
    dockStatusBar();
}

void MainFrmWindow::dockStatusBar() {
    // A status bar docked to its window: the window's full width, along its bottom edge.
    const int height = platform::twipsToPixelsRounded(single_panel::design::StatusBar1.height());
    StatusBar1->setGeometry(0, this->height() - height, width(), height);
}

void MainFrmWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (StatusBar1)
        dockStatusBar();
}
