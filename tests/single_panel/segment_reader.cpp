#include "segment_reader.h"

#include "stroke_glyphs/stroke_painter.h"

#include <array>

namespace {

// Segments a to g as bits 0 to 6, and the digits they make.
constexpr std::array<std::pair<int, char>, 11> kPatterns = {{
    {0b0111111, '0'},
    {0b0000110, '1'},
    {0b1011011, '2'},
    {0b1001111, '3'},
    {0b1100110, '4'},
    {0b1101101, '5'},
    {0b1111101, '6'},
    {0b0000111, '7'},
    {0b1111111, '8'},
    {0b1101111, '9'},
    {0, ' '},
}};

// Lit when a pixel next to the point differs from the background; the neighbours allow for the
// platform's rounding of the pen, and stay far from every other segment.
bool litAt(const QImage& image, const QTransform& toPixels, QPointF user, QRgb background) {
    const QPoint centre = toPixels.map(user).toPoint();
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixel(p) != background)
                return true;
        }
    }
    return false;
}

} // namespace

QString readDisplayLine(const QImage& image, const QRectF& scale,
                        const single_panel::DisplayGeometry& g, double y0, int places,
                        const QColor& background) {
    const QTransform toPixels =
        stroke_glyphs::userScaleTransform(scale, QRectF(QPointF(), QSizeF(image.size())));
    const QRgb bg = background.rgb();
    QString text;
    for (int place = 0; place < places; ++place) {
        const double x = g.firstX + place * g.pitch;
        const double l = g.segment;
        if (place > 0 && litAt(image, toPixels, {x + g.dotDx, y0 + g.dotDy}, bg))
            text += QLatin1Char('.');
        const QPointF middles[7] = {
            {x + l / 2, y0},   {x + l, y0 + l / 2}, {x + l, y0 + 1.5 * l}, {x + l / 2, y0 + 2 * l},
            {x, y0 + 1.5 * l}, {x, y0 + l / 2},     {x + l / 2, y0 + l},
        };
        int pattern = 0;
        for (int s = 0; s < 7; ++s) {
            if (litAt(image, toPixels, middles[s], bg))
                pattern |= 1 << s;
        }
        char shown = '?';
        for (const auto& [bits, c] : kPatterns) {
            if (bits == pattern)
                shown = c;
        }
        text += QLatin1Char(shown);
    }
    return text;
}
