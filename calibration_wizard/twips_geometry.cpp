/*
 * Places widgets in twips while Qt holds whole pixels, by storing the exact twips on the widget as
 * a dynamic property beside the pixel geometry they produced. The single-edge setters read the
 * place, change one part and write it back, so repeated moves do not add up rounding errors.
 */
#include "calibration_wizard/twips_geometry.h"

#include "platform/twips_colour.h"

#include <QVariant>
#include <QWidget>

namespace calibration_wizard {

namespace {

constexpr char kTwipsProperty[] = "twipsGeometry";
constexpr char kPixelsProperty[] = "twipsGeometryPixels";

} // namespace

void setTwipsGeometry(QWidget* control, const QRectF& twips) {
    const QRect shown = platform::twipsToPixelRect(twips);
    control->setGeometry(shown);
    control->setProperty(kTwipsProperty, twips);
    // The geometry is read back rather than taken from shown, since a widget's size limits can
    // make Qt apply a different one.
    control->setProperty(kPixelsProperty, control->geometry());
}

QRectF twipsGeometry(const QWidget* control) {
    const QVariant twips = control->property(kTwipsProperty);
    // The stored twips count only while the widget still has the pixels recorded with them; after
    // a layout or a direct move they are stale.
    if (twips.isValid() && control->property(kPixelsProperty).toRect() == control->geometry())
        return twips.toRectF();
    const QRect g = control->geometry();
    using platform::pixelsToTwips;
    return QRectF(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
                  pixelsToTwips(g.height()));
}

void setTwipsTop(QWidget* control, double top) {
    QRectF r = twipsGeometry(control);
    r.moveTop(top);
    setTwipsGeometry(control, r);
}

void setTwipsLeft(QWidget* control, double left) {
    QRectF r = twipsGeometry(control);
    r.moveLeft(left);
    setTwipsGeometry(control, r);
}

void setTwipsHeight(QWidget* control, double height) {
    QRectF r = twipsGeometry(control);
    r.setHeight(height);
    setTwipsGeometry(control, r);
}

void moveTwips(QWidget* control, QPointF topLeft) {
    QRectF r = twipsGeometry(control);
    r.moveTopLeft(topLeft);
    setTwipsGeometry(control, r);
}

} // namespace calibration_wizard
