/*
 * Draws the toolbar icons in code, so no image files are needed. toolbarPicture prepares a
 * transparent square and a painter, and draw picks the shapes for the requested picture. The small
 * helpers above it each set the pen they need, and a brush where they fill, so they can be called
 * in any order. Later shapes cover earlier ones, which makes the drawing order part of each
 * picture.
 */
#include "shell/toolbar_pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>

namespace shell {

namespace {

// The coordinates below are absolute within this 32 by 32 square; changing the size alone would
// crop or shift the pictures.
constexpr int kSize = 32; // drawn large, for sharp scaling to the toolbar

const QColor kOutline(40, 40, 40);
const QColor kScreen(20, 20, 20);
const QColor kTrace(0, 170, 0);
const QColor kSegment(0, 220, 0);
const QColor kRed(200, 0, 0);

void sheet(QPainter& p) {
    p.setPen(QPen(kOutline, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 18, 26));
    p.setPen(QPen(QColor(120, 120, 120), 2));
    // Gives three text lines, at y 9, 14 and 19; the next step, 24, is past the limit.
    for (int y = 9; y <= 23; y += 5)
        p.drawLine(QPointF(9, y), QPointF(19, y));
}

void arrow(QPainter& p, double fromX, double toX, double y, const QColor& colour) {
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(fromX, y), QPointF(toX, y));
    // The head strokes run back against the direction of travel. From 15 to 29 the offset is -6,
    // so they end at x 23; from 30 to 16 it is 6, so they end at x 22.
    const double head = toX > fromX ? -6 : 6;
    p.drawLine(QPointF(toX, y), QPointF(toX + head, y - 6));
    p.drawLine(QPointF(toX, y), QPointF(toX + head, y + 6));
}

void cross(QPainter& p, const QRectF& within, double width) {
    p.setPen(QPen(kRed, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(within.topLeft(), within.bottomRight());
    p.drawLine(within.topRight(), within.bottomLeft());
}

// A dark window with an outline, as the panels show a supply.
void screen(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kScreen);
    p.drawRect(r);
}

// Two seven-segment eights in `r`.
void readout(QPainter& p, const QRectF& r) {
    screen(p, r);
    p.setPen(QPen(kSegment, 2, Qt::SolidLine, Qt::FlatCap));
    // For a width of 26 each digit gets 10: the first spans x 7 to 14 and the second 17 to 24,
    // counted with r.left() at 3.
    const double digit = (r.width() - 6) / 2;
    for (int d = 0; d < 2; ++d) {
        const double left = r.left() + 3 + d * digit + 1;
        const double right = left + digit - 3;
        const double top = r.top() + 3;
        const double bottom = r.bottom() - 3;
        const double middle = (top + bottom) / 2;
        // Three horizontal strokes here and four half-height vertical ones below make up the seven
        // segments.
        for (double y : {top, middle, bottom})
            p.drawLine(QPointF(left, y), QPointF(right, y));
        for (double x : {left, right}) {
            p.drawLine(QPointF(x, top), QPointF(x, middle));
            p.drawLine(QPointF(x, middle), QPointF(x, bottom));
        }
    }
}

// Axes and a rising, wavering trace in `r`, on a dark screen or on paper.
void trend(QPainter& p, const QRectF& r, bool onPaper = false) {
    if (onPaper) {
        p.setPen(QPen(kOutline, 2));
        p.setBrush(Qt::white);
        p.drawRect(r);
    } else {
        screen(p, r);
    }
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.right() - 2, r.bottom() - 3));
    p.drawLine(QPointF(r.left() + 3, r.top() + 2), QPointF(r.left() + 3, r.bottom() - 3));
    p.setPen(QPen(kTrace, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The margins take 7 from each side length, so `r` must be wider and higher than 7 for the
    // trace to keep its shape.
    const double w = r.width() - 7, h = r.height() - 7;
    const QPointF at(r.left() + 4, r.bottom() - 4);
    // The y offsets are negative because y grows downwards. For a rectangle at (3, 4) of 26 by 24,
    // w is 19 and h is 17, so the trace starts at (7, 20.6) and ends at (26, 12.95).
    p.drawPolyline(QPolygonF({at + QPointF(0, -0.2 * h), at + QPointF(0.25 * w, -0.6 * h),
                              at + QPointF(0.5 * w, -0.35 * h), at + QPointF(0.75 * w, -0.8 * h),
                              at + QPointF(w, -0.65 * h)}));
}

// A supply's window: a title strip over a screen with a trace.
void window(QPainter& p, const QRectF& r) {
    // A height of 26 gives a strip of 5.2; a height of 12 would give 2.4 and is raised to 3, which
    // leaves 9 for the screen.
    const double strip = std::max(3.0, r.height() / 5);
    p.setPen(QPen(kOutline, 2));
    p.setBrush(QColor(40, 70, 150));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), strip));
    trend(p, QRectF(r.left(), r.top() + strip, r.width(), r.height() - strip));
}

void draw(QPainter& p, ToolbarPicture picture) {
    // There is no default branch, so a value without a case would leave the icon fully
    // transparent.
    switch (picture) {
    case ToolbarPicture::Save:
        p.setPen(QPen(kOutline, 2));
        p.setBrush(QColor(40, 70, 150));
        p.drawRect(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(9, 19, 14, 9));
        break;
    case ToolbarPicture::Export:
        sheet(p);
        arrow(p, 15, 29, 22, QColor(0, 140, 0));
        break;
    case ToolbarPicture::Import:
        sheet(p);
        arrow(p, 30, 16, 22, QColor(0, 90, 200));
        break;
    case ToolbarPicture::Delete:
        cross(p, QRectF(7, 7, 18, 18), 5);
        break;
    case ToolbarPicture::Print:
        p.setPen(QPen(kOutline, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(150, 150, 150));
        // The body overlaps the lower edge of the paper drawn before it, and the printed page
        // drawn next overlaps the body, so the paper seems to pass through.
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QPointF(24, 16), 1.5, 1.5);
        break;
    case ToolbarPicture::Digital:
        readout(p, QRectF(3, 8, 26, 16));
        break;
    case ToolbarPicture::Log:
        trend(p, QRectF(3, 4, 26, 24), true);
        break;
    case ToolbarPicture::DigitalAndLog:
        readout(p, QRectF(3, 2, 26, 12));
        // The readout ends at y 14 and the trend starts at 16, so their outlines stay apart.
        trend(p, QRectF(3, 16, 26, 14), true);
        break;
    case ToolbarPicture::SingleView:
        window(p, QRectF(2, 3, 28, 26));
        break;
    case ToolbarPicture::MultiView:
        // Four windows of 13 by 12, with a gap of 2 between the columns and between the rows.
        for (double x : {2.0, 17.0})
            for (double y : {3.0, 17.0})
                window(p, QRectF(x, y, 13, 12));
        break;
    case ToolbarPicture::ConnectSetup:
        p.setPen(QPen(kOutline, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 26, 26));
        for (int row = 0; row < 3; ++row) {
            const double y = 9 + row * 7;
            p.setPen(QPen(QColor(120, 120, 120), 2));
            p.drawLine(QPointF(7, y), QPointF(16, y));
            // The rows lie at y 9, 16 and 23; the middle one gets no tick, so the list shows both
            // states.
            if (row != 1) {
                p.setPen(QPen(kTrace, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPolyline(
                    QPolygonF({QPointF(19, y), QPointF(21.5, y + 2.5), QPointF(26, y - 3)}));
            }
        }
        break;
    case ToolbarPicture::ThumbnailSetup:
        screen(p, QRectF(3, 3, 18, 14));
        p.setPen(QPen(kOutline, 1, Qt::DashLine));
        // Without this the dashed frame would be filled with the brush left by screen() and hide
        // it.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 3, 26, 26));
        p.setPen(QPen(QColor(0, 90, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 16), QPointF(27, 27));
        // The corner at (27, 27) is the end of the diagonal, which turns these two strokes into
        // its arrowhead.
        p.drawPolyline(QPolygonF({QPointF(27, 20), QPointF(27, 27), QPointF(20, 27)}));
        break;
    case ToolbarPicture::CloseFile:
        sheet(p);
        // Drawn after the sheet so that the cross lies over its lower right corner.
        cross(p, QRectF(17, 17, 11, 11), 4);
        break;
    }
}

} // namespace

QIcon toolbarPicture(ToolbarPicture picture) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, picture);
    // Painting has to end before the icon takes the pixmap, since the painter still holds it until
    // then.
    painter.end();
    return QIcon(pixmap);
}

} // namespace shell
