/*
 * Draws the push button without its caption and then paints the caption itself, word-wrapped and
 * centred, in the largest font tried that fits.
 */
#include "multi_panel/wrapping_button.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace multi_panel {

namespace {

constexpr double kSmallestCaptionPoints = 6;
constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;

bool captionFits(const QFont& font, const QRect& inside, const QString& caption) {
    const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(inside), kCaptionFlags, caption);
    return needed.width() <= inside.width() && needed.height() <= inside.height();
}

} // namespace

WrappingButton::WrappingButton(QWidget* parent) : QPushButton(parent) {}

// The font shrinks by half a point per try and the last step is clamped, so 6.3 goes to 6 and not
// 5.8. At 6 points the caption is drawn whether it fits or not.
void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The text must be gone before drawControl, or the style would paint its own caption beneath
    // the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    QFont font = painter.font();
    while (font.pointSizeF() > kSmallestCaptionPoints && !captionFits(font, inside, caption))
        font.setPointSizeF(std::max(kSmallestCaptionPoints, font.pointSizeF() - 0.5));
    painter.setFont(font);
    painter.drawItemText(inside, kCaptionFlags, option.palette, isEnabled(), caption,
                         QPalette::ButtonText);
}

} // namespace multi_panel
