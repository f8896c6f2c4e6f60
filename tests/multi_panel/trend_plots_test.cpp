// What the plots and readouts draw, as data: trace segments, the enlarged grid and the centre
// cross, the address number, and the readout's text and strokes.

#include "multi_panel/trend_plots.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace stroke_glyphs {

void PrintTo(const Stroke& s, std::ostream* out) {
    *out << "kind " << int(s.kind) << " (" << s.from.x() << ',' << s.from.y() << ")-(" << s.to.x()
         << ',' << s.to.y() << ") via " << s.via.size();
}

} // namespace stroke_glyphs

namespace {

using multi_panel::kEndOfHistory;
using multi_panel::kNoReading;
using multi_panel::SupplySlot;
using stroke_glyphs::Stroke;
using stroke_glyphs::StrokeList;

// A slot with the seeded axes (0-40 V, 0-10 A, 0-200 W, 0-180 s) and a history of `columns`
// readings of 12 V and 1.5 A, the end mark behind them.
SupplySlot slotWith(int columns) {
    SupplySlot slot;
    slot.AddressID = "05";
    slot.AxisMaxV = 40;
    slot.AxisMaxC = 10;
    slot.AxisMaxW = 200;
    slot.AxisMaxT = 180;
    for (int j = 0; j < multi_panel::kHistoryLength; ++j) {
        slot.Samples[0][std::size_t(j)] = j < columns ? 12.0f : kEndOfHistory;
        slot.Samples[1][std::size_t(j)] = j < columns ? 1.5f : kEndOfHistory;
    }
    return slot;
}

std::vector<int> indexes(const std::vector<program_tables::TraceSegment>& segments) {
    std::vector<int> out;
    for (const auto& s : segments)
        out.push_back(s.index);
    return out;
}

TEST(TrendPlots, SegmentsOverlapTheTimeWindowAndStopAtGapsAndTheEnd) {
    struct Case {
        const char* name;
        SupplySlot slot;
        int interval;
        std::vector<int> segments;
    };
    const auto window = [](SupplySlot slot, int min, int max) {
        slot.AxisMinT = min;
        slot.AxisMaxT = max;
        return slot;
    };
    const auto gap = [](SupplySlot slot, int column) {
        slot.Samples[0][std::size_t(column)] = slot.Samples[1][std::size_t(column)] = kNoReading;
        return slot;
    };
    const Case cases[] = {
        {"seeded window at 6 s", slotWith(100), 6, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                    10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                    20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"window 30-90 s at 20 s: straddling segments drawn whole",
         window(slotWith(100), 30, 90),
         20,
         {1, 2, 3, 4}},
        {"window 30-90 s at 10 s", window(slotWith(100), 30, 90), 10, {3, 4, 5, 6, 7, 8}},
        {"a -1 column interrupts the segments on both sides",
         gap(slotWith(10), 4),
         6,
         {0, 1, 2, 5, 6, 7, 8}},
        {"-2 at column 0: nothing", slotWith(0), 6, {}},
        {"a single reading: nothing", slotWith(1), 6, {}},
        {"60 s period, 60 s window: one segment", window(slotWith(100), 0, 60), 60, {0}},
        {"a window beyond the history", window(slotWith(10), 100, 200), 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(indexes(multi_panel::plotSegments(c.slot, c.interval)), c.segments);
    }
}

TEST(TrendPlots, TracesAreFractionsOfTheirAxisRangesInSinglePrecision) {
    SupplySlot slot = slotWith(3);
    slot.Samples[0][1] = 30;
    slot.Samples[1][1] = 2.5f;
    slot.AxisMinV = 10;
    slot.AxisMaxV = 50;
    slot.AxisMinW = -100;
    const auto segments = multi_panel::plotSegments(slot, 6);
    ASSERT_EQ(segments.size(), 2u);
    const auto& lines = segments[0].lines;
    EXPECT_EQ(lines[0], QLineF(0, (12.0f - 10) / 40.0f, 6, (30.0f - 10) / 40.0f));
    EXPECT_EQ(lines[1], QLineF(0, 1.5f / 10, 6, 2.5f / 10));
    EXPECT_EQ(lines[2], QLineF(0, (18.0f + 100) / 300.0f, 6, (75.0f + 100) / 300.0f));
    EXPECT_EQ(segments[1].lines[0].p1(), lines[0].p2());

    // Each trace is one layer, each unbroken run one connected stroke.
    const multi_panel::Picture traces = multi_panel::tracesPicture(segments);
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0].colour, QColor(255, 255, 0));
    EXPECT_EQ(traces[1].colour, QColor(255, 0, 0));
    EXPECT_EQ(traces[2].colour, QColor(0, 255, 0));
    const Stroke run{Stroke::Kind::Path, lines[0].p1(), segments[1].lines[0].p2(), {lines[0].p2()}};
    EXPECT_EQ(traces[0].strokes, StrokeList{run});
    SupplySlot gappy = slotWith(6);
    gappy.Samples[0][2] = gappy.Samples[1][2] = kNoReading;
    const multi_panel::Picture broken =
        multi_panel::tracesPicture(multi_panel::plotSegments(gappy, 6));
    ASSERT_EQ(broken[1].strokes.size(), 2u);
    EXPECT_EQ(broken[1].strokes[0].kind, Stroke::Kind::Line);
    EXPECT_EQ(broken[1].strokes[1].kind, Stroke::Kind::Path);
}

TEST(TrendPlots, BothPlotsDrawTheSegmentsJoinedIntoRuns) {
    SupplySlot slot = slotWith(400);
    for (int j : {17, 18, 40, 200})
        slot.Samples[0][std::size_t(j)] = slot.Samples[1][std::size_t(j)] = kNoReading;
    for (int j = 0; j < 400; ++j)
        slot.Samples[0][std::size_t(j)] += float(j % 7);
    for (const auto& [min, max] : {std::pair{0, 180}, {30, 90}, {0, 2400}, {100, 101}}) {
        SCOPED_TRACE(max);
        slot.AxisMinT = min;
        slot.AxisMaxT = max;
        const multi_panel::Picture traces =
            multi_panel::tracesPicture(multi_panel::plotSegments(slot, 6));
        const multi_panel::Picture enlarged = multi_panel::enlargedPlotPicture(slot, 6, Qt::blue);
        const multi_panel::Picture thumbnail = multi_panel::thumbnailPlotPicture(slot, 6);
        EXPECT_EQ(multi_panel::Picture(enlarged.begin() + 2, enlarged.end()), traces);
        EXPECT_EQ(multi_panel::Picture(thumbnail.begin() + 1, thumbnail.end()), traces);
    }
}

TEST(TrendPlots, TheEnlargedGridAndTheThumbnailCrossReachBeyondTopAndLeft) {
    SupplySlot slot = slotWith(0);
    slot.AxisMinT = 30;
    slot.AxisMaxT = 90;
    const multi_panel::Picture grid = multi_panel::enlargedPlotPicture(slot, 6, Qt::blue);
    ASSERT_EQ(grid.size(), 5u); // thin lines, the middle lines, three empty traces
    EXPECT_EQ(grid[0].penPixels, 1);
    EXPECT_EQ(grid[1].penPixels, 2);
    ASSERT_EQ(grid[0].strokes.size(), 16u);
    ASSERT_EQ(grid[1].strokes.size(), 2u);
    const auto line = [](double x1, double y1, double x2, double y2) {
        return Stroke{Stroke::Kind::Line, {x1, y1}, {x2, y2}};
    };
    EXPECT_EQ(grid[0].strokes[0], line(36, 0, 36, 1.01));
    EXPECT_EQ(grid[0].strokes[1], line(30, 0.1, 91, 0.1));
    EXPECT_EQ(grid[1].strokes[0], line(60, 0, 60, 1.01));
    EXPECT_EQ(grid[1].strokes[1], line(30, 0.5, 91, 0.5));
    for (std::size_t t = 2; t < 5; ++t)
        EXPECT_TRUE(grid[t].strokes.empty());

    const multi_panel::Picture cross = multi_panel::thumbnailPlotPicture(slot, 6);
    ASSERT_EQ(cross.size(), 4u);
    EXPECT_EQ(cross[0].colour, QColor(0, 0, 0));
    EXPECT_EQ(cross[0].strokes, (StrokeList{line(60, 0, 60, 1.01), line(30, 0.5, 91, 0.5)}));
    for (std::size_t t = 1; t < 4; ++t)
        EXPECT_TRUE(cross[t].strokes.empty());
}

TEST(TrendPlots, TheAddressNumberStandsAt8uAnd4uWhateverTheWindowsStart) {
    using K = Stroke::Kind;
    // Window 0-180 s: u = 18, cells from x = 144 and 72, each 36 to the right.
    EXPECT_EQ(multi_panel::channelNumberStrokes(7, {180, 1, 0, 0}),
              (StrokeList{{K::Box, {144, 0.8}, {108, 0.2}},
                          {K::Line, {72, 0.8}, {36, 0.8}},
                          {K::Line, {36, 0.8}, {36, 0.2}}}));
    // Window 30-90 s: u = 6, the cells at 48 and 24, right of 20 % and 60 % of the width.
    EXPECT_EQ(multi_panel::channelNumberStrokes(31, {90, 1, 30, 0}),
              (StrokeList{{K::Line, {48, 0.8}, {36, 0.8}},
                          {K::Line, {48, 0.5}, {36, 0.5}},
                          {K::Line, {48, 0.2}, {36, 0.2}},
                          {K::Line, {36, 0.8}, {36, 0.2}},
                          {K::Line, {18, 0.8}, {18, 0.2}}}));
    for (const auto& [heightMm, pen] : {std::pair{26.0, 5}, {27.5, 6}, {22.5, 4}, {15.0, 3}})
        EXPECT_EQ(multi_panel::channelNumberPen(heightMm), pen) << heightMm;
}

TEST(TrendPlots, TheReadoutTextPadsEachValueAndBlanksAMissingOne) {
    struct Case {
        float volts, amps;
        const char* text;
    };
    const Case cases[] = {
        {12.34f, 1.234f, "05_12.34V_1.234A"},
        {3.5f, 0, "05_ 3.50V_0.000A"},
        {0, 0.05f, "05_ 0.00V_0.050A"},
        {kNoReading, kNoReading, "05_    V_    A"},
        {kEndOfHistory, kEndOfHistory, "05_    V_    A"},
        {123.456f, 12.5f, "05_123.46V_12.500A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SupplySlot slot = slotWith(0);
        slot.Samples[0][0] = c.volts;
        slot.Samples[1][0] = c.amps;
        EXPECT_EQ(multi_panel::readoutText(slot), c.text);
    }
}

TEST(TrendPlots, TheReadoutsGlyphCellsAndPointsStandWhereTheCursorPutsThem) {
    // Each glyph at its cell's left edge; "." for a point at its x.
    const std::vector<std::pair<char, double>> marks = {
        {'0', 3},  {'5', 12}, {'1', 28}, {'2', 37}, {'.', 44}, {'3', 46},  {'4', 55},
        {'V', 64}, {'1', 80}, {'.', 87}, {'2', 89}, {'3', 98}, {'4', 107}, {'A', 116},
    };
    StrokeList expected;
    for (const auto& [c, x] : marks) {
        if (c == '.') {
            expected.push_back({Stroke::Kind::Dot, {x, 12}, {x, 12}});
            continue;
        }
        const StrokeList glyph = stroke_glyphs::glyphStrokes(QLatin1Char(c), {x, x + 5, 2, 7, 12},
                                                             stroke_glyphs::readoutGlyphs());
        expected.insert(expected.end(), glyph.begin(), glyph.end());
    }
    EXPECT_EQ(multi_panel::readoutStrokes("05_12.34V_1.234A"), expected);

    // A blank takes a cell's place: " 3.50" starts its 3 at 37, behind the 6 strokes of "05";
    // other characters draw nothing.
    const StrokeList three =
        stroke_glyphs::glyphStrokes(u'3', {37, 42, 2, 7, 12}, stroke_glyphs::readoutGlyphs());
    const StrokeList drawn = multi_panel::readoutStrokes("05_ 3.50V");
    ASSERT_GT(drawn.size(), 6 + three.size());
    EXPECT_EQ(StrokeList(drawn.begin() + 6, drawn.begin() + 6 + qsizetype(three.size())), three);
    EXPECT_EQ(multi_panel::readoutStrokes("-#"), StrokeList{});

    for (const auto& [widthMm, pen] : {std::pair{35.0, 1}, {36.0, 2}, {17.0, 1}, {54.0, 3}})
        EXPECT_EQ(multi_panel::readoutPen(widthMm), pen) << widthMm;
}

} // namespace
