#pragma once

#include "program_tables/trend_chart.h"

#include <QFrame>

namespace program_tables {

// The chart box PP on the Data Log page: shows the last chart given to it, painted over its whole
// area in the screen style. Redrawing the chart is handing it a new geometry.
class TrendChartView : public QFrame {
    Q_OBJECT
public:
    explicit TrendChartView(QWidget* parent = nullptr);

    void setChart(ChartGeometry chart);
    const ChartGeometry& chart() const { return chart_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartGeometry chart_;
};

} // namespace program_tables
