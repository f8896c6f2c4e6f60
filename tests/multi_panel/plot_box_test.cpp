// The plot box's painting: thinning a long trace to the pixel columns, cutting lines at the
// border, values far outside the range or not finite, and the traces it keeps from one paint to
// the next, pixel for pixel as the strokes through every column.

#include "multi_panel/plot_box.h"
#include "multi_panel/poll_rules.h"
#include "multi_panel/trend_plots.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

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

// The reference for the traces' painting: a box of the same size and scale showing the picture
// and, for each trace, a stroke through every column of each run, mapped, thinned to the pixel
// columns and cut as any picture's path is (a run of one segment a line), from columns computed
// afresh.
QImage paintedAsStrokes(const multi_panel::PlotBox& held, const multi_panel::SupplySlot& slot,
                        int interval, const multi_panel::Picture& underneath) {
    multi_panel::TraceColumns traces;
    traces.update(slot, interval);
    multi_panel::Picture picture = underneath;
    const QColor colours[] = {multi_panel::kVoltageTrace, multi_panel::kCurrentTrace,
                              multi_panel::kPowerTrace};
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
    multi_panel::PlotBox strokes;
    strokes.setPalette(held.palette());
    strokes.resize(held.size());
    strokes.setScale(held.scale());
    strokes.draw(picture);
    return strokes.grab().toImage();
}

// Where two pictures differ, for the failure message.
std::string differences(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size())
        return "sizes differ";
    int count = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y) && count++ == 0)
                first = {x, y};
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x()) +
           ", " + std::to_string(first.y()) + ")";
}

// A supply wandering through its range with a lost reading every 97 columns, on the seeded
// axes (40 V, 5 A, 200 W) and the whole history's time window at 4 s.
multi_panel::SupplySlot wandering() {
    multi_panel::SupplySlot slot;
    slot.AxisMaxV = 40;
    slot.AxisMaxC = 5;
    slot.AxisMaxW = 200;
    slot.AxisMaxT = 7200;
    for (int j = 0; j < multi_panel::kHistoryLength; ++j) {
        const bool lost = j % 97 == 50;
        slot.Samples[0][std::size_t(j)] = lost ? -1 : float(20 + 15 * std::sin(j / 40.0));
        slot.Samples[1][std::size_t(j)] = lost ? -1 : float(2.5 + 2 * std::cos(j / 25.0));
    }
    return slot;
}

void setColumn(multi_panel::SupplySlot& slot, int j, float volts, float amps) {
    slot.Samples[0][std::size_t(j)] = volts;
    slot.Samples[1][std::size_t(j)] = amps;
}

// A box keeps its traces from one paint to the next and paints only what its pixel columns show;
// what it shows is, pixel for pixel, the strokes through every column, after any number of poll
// passes, a resize or a changed axis.
TEST(PlotBox, TracesPaintPixelForPixelAsTheStrokesThroughEveryColumn) {
    using multi_panel::SupplySlot;
    struct Case {
        const char* name;
        std::function<void(SupplySlot&)> shape; // of the wandering supply
        int interval = 4;
        bool enlarged = false; // the enlarged plot's size and grid, else a thumbnail's and cross
    };
    const Case cases[] = {
        {"the seeded 0-180 s window", [](SupplySlot& s) { s.AxisMaxT = 180; }},
        {"the whole history's 0-7200 s window", [](SupplySlot&) {}},
        {"silent samples leaving a gap of several pixel columns",
         [](SupplySlot& s) {
             for (int j = 600; j < 660; ++j)
                 setColumn(s, j, -1, -1);
         }},
        {"a one-sample spike inside a pixel column",
         [](SupplySlot& s) {
             setColumn(s, 1001, 39.5f, 4.9f);
             setColumn(s, 1401, 0.5f, 0.1f);
         }},
        {"a window from 1002 to 4998 s: segments crossing its ends drawn whole and cut",
         [](SupplySlot& s) {
             s.AxisMinT = 1002;
             s.AxisMaxT = 4998;
         }},
        {"a window from 30 to 90 s at 20 s",
         [](SupplySlot& s) {
             s.AxisMinT = 30;
             s.AxisMaxT = 90;
         },
         20},
        {"values outside the axis ranges, one far outside",
         [](SupplySlot& s) {
             s.AxisMinV = 15;
             s.AxisMaxV = 25;
             s.AxisMaxC = 1;
             s.AxisMinW = 60;
             s.AxisMaxW = 70;
             setColumn(s, 700, 3e9f, 2);
         }},
        {"flat traces: every column of a pixel column the same",
         [](SupplySlot& s) {
             for (int j = 0; j < multi_panel::kHistoryLength; ++j)
                 setColumn(s, j, j < 900 ? 12 : 24, 1.5f);
         }},
        {"runs of one segment",
         [](SupplySlot& s) {
             s.AxisMaxT = 180;
             for (int j = 2; j < multi_panel::kHistoryLength; j += 3)
                 setColumn(s, j, -1, -1);
         }},
        {"a current that is not a number: that trace and the power drawn point by point",
         [](SupplySlot& s) { s.Samples[1][500] = std::numeric_limits<float>::quiet_NaN(); }},
        {"a power axis without span: the power not finite",
         [](SupplySlot& s) {
             s.AxisMinW = s.AxisMaxW = 0;
             setColumn(s, 300, 0, 0);
         }},
        {"the enlarged plot, 0-180 s", [](SupplySlot& s) { s.AxisMaxT = 180; }, 4, true},
        {"the enlarged plot, 0-7200 s", [](SupplySlot&) {}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SupplySlot slot = wandering();
        c.shape(slot);
        multi_panel::PlotBox held;
        QPalette palette = held.palette();
        palette.setColor(QPalette::Window, QColor(64, 64, 64));
        held.setPalette(palette);
        held.setAutoFillBackground(true);
        held.resize(c.enlarged ? QSize(600, 380) : QSize(132, 98));
        int passes = 0;
        const auto redraw = [&] {
            held.setScale(multi_panel::plotScale(slot));
            const multi_panel::Picture picture =
                c.enlarged ? multi_panel::enlargedGridPicture(slot, Qt::lightGray)
                           : multi_panel::thumbnailCrossPicture(slot);
            held.clear();
            held.draw(picture);
            held.drawTraces(slot, c.interval);
            return picture;
        };
        const auto pass = [&] {
            ++passes;
            multi_panel::shiftHistory(slot);
            multi_panel::putReading(slot, {float(20 + 15 * std::sin(passes / 3.0)),
                                           float(2.5 + 2 * std::cos(passes / 2.0))});
            return redraw();
        };
        struct Step {
            const char* name;
            std::function<multi_panel::Picture()> apply;
            int added; // places the box adds to what it keeps
        };
        const Step steps[] = {
            {"first drawing", redraw, multi_panel::TraceColumns::kRing},
            {"a poll pass", pass, 1},
            {"two poll passes, one paint",
             [&] {
                 pass();
                 return pass();
             },
             2},
            {"resized",
             [&] {
                 held.resize(held.size() + QSize(9, 5));
                 return redraw();
             },
             multi_panel::TraceColumns::kRing},
            {"a voltage axis changed",
             [&] {
                 slot.AxisMaxV += 5;
                 return redraw();
             },
             multi_panel::TraceColumns::kRing},
            {"a poll pass after", pass, 1},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const multi_panel::Picture picture = step.apply();
            const QImage shown = held.grab().toImage();
            const QImage expected = paintedAsStrokes(held, slot, c.interval, picture);
            EXPECT_TRUE(shown == expected) << differences(shown, expected);
            EXPECT_EQ(held.thinned().added(), step.added);
        }
    }
}

} // namespace
