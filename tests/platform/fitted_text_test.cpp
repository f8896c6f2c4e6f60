// Texts in controls of a fixed size: a text wider than its control is set smaller in the same
// face, never below the smallest readable size; where that does not fit either, the control grows
// by the least that shows the text, away from the side the text keeps to.

#include "platform/fitted_text.h"

#include "tests/support/shown_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::kSmallestTextPoints;

QFont nineOf(const QFont& font) {
    QFont nine = font;
    nine.setPointSizeF(9);
    return nine;
}

double advance(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

TEST(FittedFont, AWideTextIsSetSmallerInTheSameFaceButNotBelowTheSmallestSize) {
    const QFont font = nineOf(QApplication::font());
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {{"0.0V", 32},
                          {"10.00A", 32},
                          {"2147483647S", 75},
                          {"", 32},
                          {"10.00A", 0},
                          {"a very long text", 3},
                          {"Setup  ", 25}, // the blanks at its end take no room
                          {"Ambient Temp (Deg C)", 92}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        const QFont fitted = platform::fittedFont(font, text, c.width);
        EXPECT_EQ(fitted.family(), font.family());
        const QString letters = text.trimmed();
        if (advance(font, letters) <= c.width) {
            EXPECT_EQ(fitted, font);
            continue;
        }
        EXPECT_LT(fitted.pointSizeF(), font.pointSizeF());
        EXPECT_GE(fitted.pointSizeF(), kSmallestTextPoints);
        if (fitted.pointSizeF() > kSmallestTextPoints) {
            EXPECT_LE(advance(fitted, letters), c.width);
            // Not much smaller than it needs to be.
            QFont larger = fitted;
            larger.setPointSizeF(fitted.pointSizeF() + 0.5);
            EXPECT_GT(advance(larger, letters), c.width);
        }
    }
    QFont small = font;
    small.setPointSizeF(6);
    EXPECT_EQ(platform::fittedFont(small, QStringLiteral("a very long text"), 3), small)
        << "a font already below the smallest size is left as it is";
}

// A control placed in a parent without a layout, as the windows place theirs.
struct Placed {
    QWidget parent;
    Placed() { parent.resize(400, 100); }
    // Every text shows whole, measured as a person sees it.
    void expectWhole() {
        for (const test_support::ShownText& t : test_support::shownTexts(&parent))
            EXPECT_TRUE(t.fits()) << t.describe();
    }
    template <class W> W* add(const QRect& place, const QString& text) {
        auto* w = new W(&parent);
        w->setGeometry(place);
        w->setText(text);
        w->setFont(nineOf(QApplication::font()));
        return w;
    }
};

TEST(FitText, ACaptionShrinksToItsControlAndGetsItsSizeBackWhenShorter) {
    Placed p;
    auto* box = p.add<QCheckBox>({10, 10, 70, 20}, QStringLiteral("Scale 4:3"));
    const QFont base = box->font();
    EXPECT_EQ(platform::fitText(box), 0);
    EXPECT_LT(box->font().pointSizeF(), base.pointSizeF());
    EXPECT_GE(box->font().pointSizeF(), kSmallestTextPoints);
    EXPECT_EQ(box->geometry(), QRect(10, 10, 70, 20));
    p.expectWhole();
    box->setText(QStringLiteral("4:3"));
    platform::fitText(box);
    EXPECT_EQ(box->font(), base);
}

TEST(FitText, WhereTheSmallestSizeIsTooWideTheControlGrowsAwayFromItsTextsSide) {
    const QString text = QStringLiteral("Ambient Temp (Deg C)");
    QFont smallest = nineOf(QApplication::font());
    smallest.setPointSizeF(kSmallestTextPoints);
    const int needed = platform::letterWidth(smallest, text);
    const QRect design(100, 10, needed - 20, 15);
    struct Case {
        const char* side;
        Qt::Alignment alignment;
        int left; // of the widened label
    };
    const Case cases[] = {{"left", Qt::AlignLeft, 100},
                          {"right", Qt::AlignRight, 80},
                          {"centre", Qt::AlignHCenter, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Placed p;
        auto* label = p.add<QLabel>(design, text);
        label->setAlignment(c.alignment | Qt::AlignVCenter);
        EXPECT_EQ(platform::fitText(label), 20);
        EXPECT_EQ(label->font().pointSizeF(), kSmallestTextPoints);
        EXPECT_EQ(label->geometry(), QRect(c.left, 10, needed, 15));
        p.expectWhole();
    }
}

TEST(FittedLabel, PaintsInTheFontFittedToItsWidth) {
    Placed p;
    auto* label = p.add<platform::FittedLabel>({0, 0, 32, 12}, QStringLiteral("10.00A"));
    EXPECT_LT(label->shownFont().pointSizeF(), 9);
    EXPECT_GE(label->shownFont().pointSizeF(), kSmallestTextPoints);
    label->setText(QStringLiteral("0.0V"));
    EXPECT_EQ(label->shownFont(), label->font());
    // A label that may not grow is set smaller still rather than cut.
    label->setText(QStringLiteral("32767W"));
    EXPECT_LT(label->shownFont().pointSizeF(), kSmallestTextPoints);
    EXPECT_LE(QFontMetricsF(label->shownFont()).horizontalAdvance(label->text()), 32);
}

} // namespace
