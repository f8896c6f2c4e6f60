#pragma once

#include "multi_panel/thinned_traces.h"
#include "multi_panel/trace_columns.h"
#include "multi_panel/trend_plots.h"
#include "program_tables/trend_chart.h"

#include <QFrame>
#include <QLineF>
#include <QPolygonF>

#include <optional>
#include <vector>

namespace multi_panel {

// A plot box of the multi-supply panel (TP(i), TPS): a user scale over its whole area and a kept
// picture that stays until it is cleared, with a slot's traces over it. Pen widths are device
// pixels whatever the scale; the scale's right and bottom edges land on the last pixel, so a trace
// at an axis's minimum or at the window's start stays visible; every line is cut at the box's
// border. The background is the palette's Window colour, the box's own drawing colour
// (foreColour) its WindowText.
//
// The traces are painted from the columns the box holds (TraceColumns), which a redraw after a
// poll pass brings up to date by the one new column, through what the box keeps of them in its
// pixels (ThinnedTraces): a paint walks the box's pixel columns, not the history.
class PlotBox : public QFrame {
    Q_OBJECT
public:
    explicit PlotBox(QWidget* parent = nullptr);

    const program_tables::UserScale& scale() const { return scale_; }
    // A scale without width or height is refused: the box keeps the one it has.
    void setScale(const program_tables::UserScale& scale);

    QColor foreColour() const;

    const Picture& picture() const { return picture_; }
    // Clears the picture and the traces; the columns stay held for the next drawing.
    void clear();
    void draw(const Picture& more); // added on top of what the box shows
    void draw(Picture&& more);
    // Draws the traces of the slot's history sampled every `interval` seconds, in their colours
    // and 1 pixel wide, over the picture.
    void drawTraces(const SupplySlot& slot, qint32 interval);
    // The traces shown; null when the box shows none.
    const TraceColumns* traces() const { return tracesShown_ ? &traces_ : nullptr; }
    // What the box keeps of them in its pixels, as of its last paint.
    const ThinnedTraces& thinned() const { return thinned_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintTraces(QPainter& painter, const QTransform& map);

    program_tables::UserScale scale_{1, 1, 0, 0};
    Picture picture_;
    TraceColumns traces_;
    ThinnedTraces thinned_{traces_};
    bool tracesShown_ = false;
    // Points on their way to the painter, kept from one paint to the next so that painting
    // allocates nothing once they have grown.
    struct Scratch {
        QPolygonF mapped, thinned;
        std::vector<QPointF> points;
    };
    Scratch scratch_;
};

// A polyline's points in device pixels (each coordinate within +/- 1e5) thinned for painting: where
// more than one point falls into one pixel column, only the first, the highest, the lowest and the
// last of that column stay, in their order: the column shows the same vertical extent and joins its
// neighbours as before, with far fewer lines to paint when a long history is squeezed into a small
// box.
QPolygonF thinnedForPixels(const QPolygonF& points);
// The same for the points from `first` to `last`, into `thinned` (emptied first).
void thinForPixels(QPolygonF::const_iterator first, QPolygonF::const_iterator last,
                   QPolygonF& thinned);

// The part of a line inside a rectangle; nothing when it lies outside or is not finite.
std::optional<QLineF> clippedLine(const QLineF& line, const QRectF& rect);

} // namespace multi_panel
