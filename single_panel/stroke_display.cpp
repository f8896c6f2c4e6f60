/*
 * Keeps the last stroke list and pen colour: draw stores both and requests a repaint, and the
 * paint event maps the user scale onto the widget's current rectangle, so a resized box shows the
 * same strokes rescaled.
 */
#include "single_panel/stroke_display.h"

#include "platform/twips_colour.h"
#include "single_panel/seven_segment_painter.h"

#include <QPainter>

namespace single_panel {

StrokeDisplay::StrokeDisplay(const QRectF& userScale, int penPixels, QWidget* parent)
    : QWidget(parent), userScale_(userScale), penPixels_(penPixels) {
    // Qt fills the widget with the palette's Window colour ahead of the paint event, which erases
    // the earlier strokes.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, platform::colourFromValue(kDisplayBackground));
    setPalette(grey);
}

void StrokeDisplay::draw(StrokeList strokes, std::uint32_t penValue) {
    strokes_ = std::move(strokes);
    penValue_ = penValue;
    update();
}

void StrokeDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(userScaleTransform(userScale_, QRectF(rect())));
    paintStrokes(painter, strokes_, strokePen(platform::colourFromValue(penValue_), penPixels_));
}

} // namespace single_panel
