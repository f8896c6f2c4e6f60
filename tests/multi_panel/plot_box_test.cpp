// The plot box's painting: thinning a long trace to the pixel columns, cutting lines at the
// border, and values far outside the range or not finite.

#include "multi_panel/plot_box.h"
#include "multi_panel/trend_plots.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using stroke_glyphs::Stroke;

TEST(PlotBox, ThinningKeepsFirstExtremesAndLastOfEachPixelColumn) {
    struct Case {
        const char* name;
        QPolygonF points;
        QPolygonF thinned;
    };
    const Case cases[] = {
        {"one point a column stays",
         {{0.5, 1}, {1.5, 2}, {2.5, 3}},
         {{0.5, 1}, {1.5, 2}, {2.5, 3}}},
        {"a column of six: first, highest, lowest, last",
         {{3.9, 5}, {3.8, 2}, {3.6, 9}, {3.5, 4}, {3.3, 1}, {3.1, 6}, {2.9, 6}},
         {{3.9, 5}, {3.6, 9}, {3.3, 1}, {3.1, 6}, {2.9, 6}}},
        {"the highest before the lowest keeps that order",
         {{1.1, 5}, {1.2, 9}, {1.3, 1}, {1.4, 5}},
         {{1.1, 5}, {1.2, 9}, {1.3, 1}, {1.4, 5}}},
        {"first or last an extreme: each point once",
         {{1.1, 0}, {1.5, 3}, {1.9, 9}},
         {{1.1, 0}, {1.9, 9}}},
        {"negative columns", {{-0.2, 1}, {-0.7, 2}, {-1.2, 3}}, {{-0.2, 1}, {-0.7, 2}, {-1.2, 3}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(multi_panel::thinnedForPixels(c.points), c.thinned);
    }
}

TEST(PlotBox, LinesAreCutAtTheBorderAndDroppedOutsideIt) {
    const QRectF box(0, 0, 100, 50);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(multi_panel::clippedLine({10, 10, 20, 20}, box), QLineF(10, 10, 20, 20));
    EXPECT_EQ(multi_panel::clippedLine({50, 25, 50, -1e30}, box), QLineF(50, 25, 50, 0));
    EXPECT_EQ(multi_panel::clippedLine({-50, 25, 150, 25}, box), QLineF(0, 25, 100, 25));
    EXPECT_EQ(multi_panel::clippedLine({-50, -10, -10, 80}, box), std::nullopt);
    EXPECT_EQ(multi_panel::clippedLine({10, 10, nan, 20}, box), std::nullopt);
    EXPECT_EQ(multi_panel::clippedLine({10, inf, 10, 20}, box), std::nullopt);
}

TEST(PlotBox, PaintsTheMinimumOnTheLastRowAndCutsWhatLiesFarOutside) {
    multi_panel::PlotBox box;
    box.resize(101, 51);
    box.setScale({100, 1, 0, 0}); // ages 100 s at the left to 0 at the right
    const double nan = std::numeric_limits<double>::quiet_NaN();
    multi_panel::Picture picture{
        {Qt::yellow, 1, {{Stroke::Kind::Line, {100, 0}, {0, 0}}}},   // the minimum
        {Qt::red, 1, {{Stroke::Kind::Line, {50, 0.5}, {50, 1e30}}}}, // far above
        {Qt::green, 1, {{Stroke::Kind::Path, {90, 0.5}, {60, 0.5}, {{80, 0.5}, {70, nan}}}}},
        {Qt::blue, 1, {{Stroke::Kind::Path, {30, 0.5}, {10, -1e30}, {{20, 0.5}}}}},
    };
    box.draw(picture);
    EXPECT_EQ(box.picture().size(), picture.size());
    const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A line along a whole pixel's edge may land on either row beside it.
    const auto near = [&](int x, int y, Qt::GlobalColor colour) {
        return image.pixelColor(x, y) == QColor(colour) ||
               image.pixelColor(x, y - 1) == QColor(colour);
    };
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::yellow)); // the bottom row
    EXPECT_EQ(image.pixelColor(50, 2), QColor(Qt::red));     // up to the top edge
    EXPECT_TRUE(near(15, 25, Qt::green));                    // 90 to 80 s drawn, 80 to 60 s not
    EXPECT_FALSE(near(35, 25, Qt::green));
    EXPECT_TRUE(near(75, 25, Qt::blue)); // 30 to 20 s, then straight down and cut
    EXPECT_TRUE(near(80, 40, Qt::blue));
    box.clear();
    EXPECT_TRUE(box.picture().empty());
    EXPECT_EQ(box.traces(), nullptr);
    // A scale without width keeps the one the box has.
    box.setScale({5, 1, 5, 0});
    EXPECT_EQ(box.scale(), (program_tables::UserScale{100, 1, 0, 0}));
}

// The traces a box holds paint as the strokes through their columns would: each run one
// connected line per trace, a run of one segment a line, in the trace colours over the picture.
TEST(PlotBox, TracesPaintAsTheStrokesThroughTheirColumns) {
    multi_panel::SupplySlot slot;
    slot.AxisMaxV = 40;
    slot.AxisMaxC = 5;
    slot.AxisMaxW = 200;
    slot.AxisMaxT = 7200;
    for (int j = 0; j < multi_panel::kHistoryLength; ++j) {
        slot.Samples[0][std::size_t(j)] = float(20 + 15 * std::sin(j / 40.0));
        slot.Samples[1][std::size_t(j)] = float(2.5 + 2 * std::cos(j / 25.0));
    }
    for (int j : {3, 6, 900})
        slot.Samples[0][std::size_t(j)] = slot.Samples[1][std::size_t(j)] = -1;
    const multi_panel::Picture cross = multi_panel::thumbnailCrossPicture(slot);

    multi_panel::PlotBox held;
    held.resize(170, 90);
    held.setScale(multi_panel::plotScale(slot));
    held.draw(cross);
    held.drawTraces(slot, 4);

    multi_panel::PlotBox strokes;
    strokes.resize(held.size());
    strokes.setScale(held.scale());
    multi_panel::Picture picture = cross;
    const multi_panel::TraceColumns& traces = *held.traces();
    const QColor colours[] = {QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 0)};
    for (int t = 0; t < multi_panel::TraceColumns::kTraces; ++t) {
        multi_panel::PictureLayer layer{colours[t], 1, {}};
        for (const auto& run : traces.runs()) {
            const auto point = [&](int j) { return QPointF(traces.x(j), traces.y(t, j)); };
            Stroke stroke{run.last - run.first == 1 ? Stroke::Kind::Line : Stroke::Kind::Path,
                          point(run.first),
                          point(run.last),
                          {}};
            for (int j = run.first + 1; j < run.last; ++j)
                stroke.via.push_back(point(j));
            layer.strokes.push_back(stroke);
        }
        picture.push_back(layer);
    }
    // Columns 0-2, 4-5 (one segment), 7-899 and 901-1800.
    ASSERT_EQ(traces.runs().size(), 4u);
    strokes.draw(picture);
    EXPECT_EQ(held.grab().toImage(), strokes.grab().toImage());
}

} // namespace
