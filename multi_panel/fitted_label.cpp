#include "multi_panel/fitted_label.h"

#include "multi_panel/mm_geometry.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace multi_panel {

namespace {

constexpr double kSmallestPoints = 4;
constexpr double kPointStep = 0.25;

double pointSizeOf(const QFont& font) {
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A font given in pixels: its size in points at the screen's resolution.
    return QFontInfo(font).pointSizeF();
}

} // namespace

QFont fittedFont(const QFont& font, const QString& text, int width) {
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (width <= 0 || advance <= width)
        return font;
    QFont fitted = font;
    // Text widths grow about in proportion to the size: start a point above that, then step
    // down to the first size that fits.
    const double original = pointSizeOf(font);
    if (original <= kSmallestPoints)
        return font;
    double points = std::clamp(original * width / advance + 1, kSmallestPoints, original);
    for (;; points -= kPointStep) {
        points = std::max(points, kSmallestPoints);
        fitted.setPointSizeF(points);
        if (points <= kSmallestPoints || QFontMetricsF(fitted).horizontalAdvance(text) <= width)
            return fitted;
    }
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setFont(fittedFont(font(), text(), room.width()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(room, int(alignment()), text());
}

FittedLabel* makeAxisLabel(QWidget* parent, const QString& name, const QColor& colour,
                           Qt::Alignment alignment, const QSizeF& sizeMm) {
    auto* label = new FittedLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    setMmGeometry(label, QRectF(QPointF(0, 0), sizeMm));
    return label;
}

void shrinkFontToFit(QWidget* control) {
    control->setFont(QFont()); // the inherited font first: a shorter text may fit it again
    QFont font = control->font();
    for (double points = pointSizeOf(font);
         control->sizeHint().width() > control->width() && points > kSmallestPoints;) {
        points = std::max(kSmallestPoints, points - kPointStep);
        font.setPointSizeF(points);
        control->setFont(font);
    }
}

} // namespace multi_panel
