// What a plot keeps of its traces in its pixels: each run thinned to the pixel columns exactly as
// its points mapped one by one and thinned would be, through poll passes and new scales.

#include "multi_panel/plot_box.h"
#include "multi_panel/poll_rules.h"
#include "multi_panel/thinned_traces.h"
#include "multi_panel/trace_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

using multi_panel::PixelMap;
using multi_panel::SupplySlot;
using multi_panel::TraceColumns;

// Readings in hundredths of a volt and thousandths of an ampere, as the supplies give them, so
// that many columns of a pixel column are equal; a lost reading every 61 columns.
SupplySlot readings(int seed) {
    SupplySlot slot;
    slot.AxisMaxV = 40;
    slot.AxisMaxC = 5;
    slot.AxisMaxW = 200;
    slot.AxisMaxT = 7200;
    unsigned state = unsigned(seed) * 2654435761u + 1;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % 200) - 100;
    };
    float volts = 20, amps = 2.5f;
    for (int j = 0; j < multi_panel::kHistoryLength; ++j) {
        volts = std::clamp(volts + float(next() / 4) * 0.01f, 0.0f, 39.99f);
        amps = std::clamp(amps + float(next() / 8) * 0.001f, 0.0f, 4.999f);
        const bool lost = j % 61 == 30;
        slot.Samples[0][std::size_t(j)] = lost ? -1 : std::round(volts * 100) / 100;
        slot.Samples[1][std::size_t(j)] = lost ? -1 : std::round(amps * 1000) / 1000;
    }
    return slot;
}

// Bit for bit, a value that is not a number equal to another one (QPointF compares fuzzily).
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool same(const QPointF& a, const QPointF& b) {
    return same(a.x(), b.x()) && same(a.y(), b.y());
}
bool same(const QPolygonF& a, const QPolygonF& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QPointF& p, const QPointF& q) { return same(p, q); });
}

// Every run of more than one segment of every trace against its points mapped one by one and
// thinned (a trace with a fraction that is not finite anywhere in its history left to the
// general way); every point against its mapping.
void expectThinnedAsEveryPointMapped(const TraceColumns& columns,
                                     const multi_panel::ThinnedTraces& thinned,
                                     const PixelMap& map) {
    for (int t = 0; t < TraceColumns::kTraces; ++t) {
        bool finite = true;
        for (int j = 0; j < multi_panel::kHistoryLength; ++j)
            finite = finite && std::isfinite(columns.y(t, j));
        ASSERT_EQ(columns.finite(t), finite) << "trace " << t;
        for (const TraceColumns::Run& run : columns.runs()) {
            QPolygonF mapped;
            bool moderate = true;
            for (int j = run.first; j <= run.last; ++j) {
                const QPointF p(map.m11 * double(columns.x(j)) + map.dx,
                                map.m22 * double(columns.y(t, j)) + map.dy);
                ASSERT_TRUE(same(thinned.point(t, j), p)) << "trace " << t << " column " << j;
                moderate =
                    moderate && multi_panel::nearThePlot(p.x()) && multi_panel::nearThePlot(p.y());
                mapped << p;
            }
            if (run.last - run.first < 2)
                continue;
            std::vector<QPointF> points(multi_panel::ThinnedTraces::kMostPoints);
            const std::optional<int> count = thinned.thinnedRun(t, run, points.data());
            ASSERT_EQ(count.has_value(), finite && moderate)
                << "trace " << t << " run " << run.first << "-" << run.last;
            if (count) {
                ASSERT_TRUE(same(QPolygonF(points.begin(), points.begin() + *count),
                                 multi_panel::thinnedForPixels(mapped)))
                    << "trace " << t << " run " << run.first << "-" << run.last;
            }
        }
    }
}

TEST(ThinnedTraces, ThinEveryRunAsItsPointsMappedOneByOneAndThinnedThroughPassesAndScales) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct History {
        const char* name;
        std::function<void(SupplySlot&)> shape; // of the readings
    };
    const History histories[] = {
        {"readings", [](SupplySlot&) {}},
        {"flat traces",
         [](SupplySlot& s) {
             for (int j = 0; j < multi_panel::kHistoryLength; ++j)
                 if (s.Samples[0][std::size_t(j)] >= 0)
                     s.Samples[0][std::size_t(j)] = s.Samples[1][std::size_t(j)] = 2;
         }},
        {"a current that is not a number", [&](SupplySlot& s) { s.Samples[1][400] = float(nan); }},
        {"values far outside the axes",
         [](SupplySlot& s) {
             s.Samples[0][900] = 3e9f;
             s.Samples[1][1500] = -3e9f; // far below
             s.Samples[1][1200] = 3e38f; // the power beyond single precision
         }},
    };
    struct Scale {
        const char* name;
        PixelMap map;
    };
    const Scale scales[] = {
        {"a thumbnail, 0-7200 s", {-131.0 / 7200, 131, -97, 97}},
        {"a thumbnail, 0-180 s", {-131.0 / 180, 131, -97, 97}},
        {"the enlarged plot, 30-5000 s", {-599.0 / 4970, 599 + 30 * 599.0 / 4970, -379, 379}},
        {"three pixels wide", {-2.0 / 7200, 2, -20, 20}},
        {"one pixel wide and high", {0, 0, 0, 0}},
        {"columns far outside", {-100, 131, -97, 97}},
    };
    for (const History& history : histories) {
        for (const Scale& scale : scales) {
            SCOPED_TRACE(std::string(history.name) + ", " + scale.name);
            SupplySlot slot = readings(7);
            history.shape(slot);
            TraceColumns columns;
            multi_panel::ThinnedTraces thinned(columns);
            const auto check = [&](const PixelMap& map) {
                thinned.update(map);
                expectThinnedAsEveryPointMapped(columns, thinned, map);
            };
            columns.update(slot, 4);
            check(scale.map);
            // Poll passes, the columns brought up to each, one, three and more than the history
            // holds between two updates; then another scale.
            for (int passes : {1, 3, 1900}) {
                for (int k = 0; k < passes; ++k) {
                    multi_panel::shiftHistory(slot);
                    multi_panel::putReading(slot, {float(10 + k), float(1 + k) / 4});
                    columns.update(slot, 4);
                }
                check(scale.map);
                EXPECT_EQ(thinned.added(), passes);
            }
            PixelMap other = scale.map;
            other.dy += 1;
            check(other);
            EXPECT_EQ(thinned.added(), TraceColumns::kRing);
        }
    }
}

} // namespace
