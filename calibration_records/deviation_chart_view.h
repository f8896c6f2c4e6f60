#pragma once

#include "calibration_records/deviation_chart.h"

#include <QObject>
#include <QPointer>

#include <QWidget>

namespace calibration_records {

// Draws a deviation chart over the whole of a chart box (PVV, PCV) and raises its double
// click. The box shows the last chart handed to it, as a chart box keeps what was drawn on it
// until the next redraw; before the first it is black.
class DeviationChartView : public QObject {
    Q_OBJECT
public:
    // Becomes the box's child.
    DeviationChartView(QWidget* box, GridKind kind);

    QWidget* box() const { return box_; }
    GridKind kind() const { return kind_; }
    void setChart(DeviationChart chart);
    const DeviationChart& chart() const { return chart_; }

signals:
    void DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> box_;
    GridKind kind_;
    DeviationChart chart_;
};

} // namespace calibration_records
