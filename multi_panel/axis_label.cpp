/*
 * Builds one axis label ready for use: a FittedLabel coloured through its palette and sized in
 * millimetres at the parent's origin, so moving it to its place is left to the caller.
 */
#include "multi_panel/axis_label.h"

#include "multi_panel/mm_geometry.h"

namespace multi_panel {

platform::FittedLabel* makeAxisLabel(QWidget* parent, const QString& name, const QColor& colour,
                                     Qt::Alignment alignment, const QSizeF& sizeMm) {
    auto* label = new platform::FittedLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    setMmGeometry(label, QRectF(QPointF(0, 0), sizeMm));
    return label;
}

} // namespace multi_panel
