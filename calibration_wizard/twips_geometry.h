#pragma once

#include <QRectF>

class QWidget;

// Control places in twips, as the window's layout rules are written. A control placed in twips
// keeps those twips, so that reading its place back gives the same numbers rather than the
// whole pixels it is shown at; a control moved some other way reads as its pixels.
namespace calibration_wizard {

void setTwipsGeometry(QWidget* control, const QRectF& twips);
QRectF twipsGeometry(const QWidget* control);

// Only one edge or size changes; the rest stays as it was.
void setTwipsTop(QWidget* control, double top);
void setTwipsLeft(QWidget* control, double left);
void setTwipsHeight(QWidget* control, double height);
void moveTwips(QWidget* control, QPointF topLeft);

} // namespace calibration_wizard
