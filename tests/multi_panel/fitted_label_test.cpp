// Axis labels of a fixed size: a text wider than its label is set smaller in the same font, so
// that it is drawn whole.

#include "multi_panel/fitted_label.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(FittedLabel, AWideTextIsSetSmallerInTheSameFontUntilItFits) {
    QFont font = QApplication::font();
    font.setPointSizeF(9);
    const QFontMetricsF metrics(font);
    const int labelWidth = 32; // 8.467 mm at 96 dpi
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {{"0.0V", labelWidth},   {"10.00A", labelWidth}, {"32767W", labelWidth},
                          {"2147483647S", 75},    {"", labelWidth},       {"10.00A", 0},
                          {"a very long text", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QFont fitted = multi_panel::fittedFont(font, c.text, c.width);
        EXPECT_EQ(fitted.family(), font.family());
        if (c.width <= 0 || metrics.horizontalAdvance(c.text) <= c.width) {
            EXPECT_EQ(fitted, font);
            continue;
        }
        EXPECT_LT(fitted.pointSizeF(), font.pointSizeF());
        EXPECT_GE(fitted.pointSizeF(), 4);
        // It fits, or it is as small as a label's font gets.
        if (fitted.pointSizeF() > 4) {
            EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(c.text), c.width);
            // Not much smaller than it needs to be.
            QFont larger = fitted;
            larger.setPointSizeF(fitted.pointSizeF() + 0.5);
            EXPECT_GT(QFontMetricsF(larger).horizontalAdvance(c.text), c.width);
        }
    }
}

TEST(FittedLabel, ACaptionShrinksToItsControlAndGrowsBackWhenShorter) {
    QCheckBox box;
    box.resize(80, 20);
    box.setText("Scale 4:3 (held)");
    multi_panel::shrinkFontToFit(&box);
    EXPECT_LE(box.sizeHint().width(), box.width()) << box.font().pointSizeF();
    EXPECT_LT(box.font().pointSizeF(), QApplication::font().pointSizeF());
    box.setText("4:3");
    multi_panel::shrinkFontToFit(&box);
    EXPECT_EQ(box.font(), QApplication::font());
}

} // namespace
