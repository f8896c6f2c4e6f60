#pragma once

// Controls placed in millimetres keep the millimetres they were given: reading a geometry back
// gives exactly what was set (not the whole pixels it became) as long as the control has not
// been moved or resized otherwise since. Positions inside a framed box count from the inner
// corner of its border.

#include <QRectF>

class QWidget;

namespace multi_panel {

void setMmGeometry(QWidget* control, const QRectF& mm);
QRectF mmGeometry(const QWidget* control);
// The same for the size alone, and for the place alone.
void setMmSize(QWidget* control, const QSizeF& mm);
void moveMm(QWidget* control, const QPointF& mm);

} // namespace multi_panel
