/*
 * Places widgets by millimetres although Qt stores whole pixels. Setting keeps the exact rectangle
 * as a dynamic property beside the pixel geometry, and reading returns it only while it still
 * converts to the widget's current geometry. Changing size or place alone reads the rectangle
 * first, so the other half is carried over.
 */
#include "multi_panel/mm_geometry.h"

#include "multi_panel/millimetres.h"

#include <QFrame>
#include <QVariant>

namespace multi_panel {

namespace {

constexpr const char* kProperty = "mmGeometry";

// The parent's inner corner, pixels: inside its border when it is a framed box.
QPoint innerCorner(const QWidget* control) {
    if (const auto* frame = qobject_cast<const QFrame*>(control->parentWidget()))
        return frame->contentsRect().topLeft();
    // A parent that is no QFrame, or no parent at all, gives a zero offset.
    return {};
}

QRect pixelsOf(const QWidget* control, const QRectF& mm) {
    return pixelRect(mm).translated(innerCorner(control));
}

} // namespace

void setMmGeometry(QWidget* control, const QRectF& mm) {
    control->setGeometry(pixelsOf(control, mm));
    control->setProperty(kProperty, mm);
}

QRectF mmGeometry(const QWidget* control) {
    const QVariant kept = control->property(kProperty);
    if (kept.isValid()) {
        const QRectF mm = kept.toRectF();
        // 10 mm becomes 38 pixels, which alone would read back as about 10.05 mm.
        if (pixelsOf(control, mm) == control->geometry())
            return mm;
    }
    return mmRect(control->geometry().translated(-innerCorner(control)));
}

void setMmSize(QWidget* control, const QSizeF& mm) {
    setMmGeometry(control, QRectF(mmGeometry(control).topLeft(), mm));
}

void moveMm(QWidget* control, const QPointF& mm) {
    setMmGeometry(control, QRectF(mm, mmGeometry(control).size()));
}

} // namespace multi_panel
