/*
 * Compares each new drawing with the one held and schedules a repaint only for a difference. The
 * setters in the header raise scaleChanged_ without repainting, so the next draw goes through even
 * with identical strokes and pen.
 */
#include "stroke_glyphs/stroke_display.h"

#include "platform/twips_colour.h"
#include "stroke_glyphs/stroke_painter.h"

#include <QPainter>

namespace stroke_glyphs {

StrokeDisplay::StrokeDisplay(const QRectF& userScale, int penPixels, QWidget* parent)
    : QWidget(parent), userScale_(userScale), penPixels_(penPixels) {
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, platform::colourFromValue(kStrokeDisplayBackground));
    setPalette(grey);
}

bool StrokeDisplay::draw(StrokeList strokes, std::uint32_t penValue) {
    // The readout is drawn after every reading; a steady supply changes nothing on screen.
    if (strokes == strokes_ && penValue == penValue_ && !scaleChanged_)
        return false;
    // The flag stands for one outstanding repaint, which the update() below serves; left set, it
    // would make every later draw repaint.
    scaleChanged_ = false;
    strokes_ = std::move(strokes);
    penValue_ = penValue;
    update();
    return true;
}

void StrokeDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(userScaleTransform(userScale_, QRectF(rect())));
    paintStrokes(painter, strokes_, strokePen(platform::colourFromValue(penValue_), penPixels_));
}

} // namespace stroke_glyphs
