/*
 * Paints the stored chart over a borrowed widget by filtering its events: setChart keeps a chart
 * and asks for a repaint, and the next paint event draws it.
 */
#include "calibration_records/deviation_chart_view.h"

#include "calibration_records/deviation_chart_painter.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace calibration_records {

DeviationChartView::DeviationChartView(QWidget* box, GridKind kind)
    : QObject(box), box_(box), kind_(kind) {
    box->setAttribute(Qt::WA_OpaquePaintEvent);
    box->installEventFilter(this);
}

void DeviationChartView::setChart(DeviationChart chart) {
    chart_ = std::move(chart);
    if (box_)
        box_->update();
}

bool DeviationChartView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_)
        return false;
    if (event->type() == QEvent::Paint) {
        QPainter painter(box_);
        paintDeviationChart(painter, box_->rect(), chart_, kind_);
        // Consumes the event, so the box's own paint code does not run afterwards and draw over
        // the chart.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit DblClick();
        return true;
    }
    return false;
}

} // namespace calibration_records
