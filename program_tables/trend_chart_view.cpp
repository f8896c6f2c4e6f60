#include "program_tables/trend_chart_view.h"

#include "program_tables/trend_chart_painter.h"

#include <QPainter>

namespace program_tables {

TrendChartView::TrendChartView(QWidget* parent) : QFrame(parent) {
    // The chart covers every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    chart_.scale = chartScale(ChartRanges{});
    chart_.grid = chartGrid(chart_.scale);
}

void TrendChartView::setChart(ChartGeometry chart) {
    chart_ = std::move(chart);
    update();
}

void TrendChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintChart(painter, QRectF(rect()), chart_, screenChartStyle());
}

} // namespace program_tables
