// What the plots and readouts draw, as data: the traces' columns and runs, the enlarged grid and
// the centre cross, the address number, and the readout's text and strokes.

#include "multi_panel/trace_columns.h"
#include "multi_panel/trend_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace stroke_glyphs {

// Compares what the plots and readouts would draw as plain values, so no widget or image is
// needed. slotWith builds a supply slot with a history of known length, and tracesOf runs it
// through a new TraceColumns, which also serves as the reference for one kept up to date across
// poll passes. The remaining tests call the picture, stroke and pen functions and compare strokes
// in drawing order. PrintTo stands in the namespace of Stroke because GoogleTest finds it by
// argument-dependent lookup, and it makes failed comparisons readable.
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
    // Column 0 is the newest reading, and higher columns are older. slotWith(0) therefore has the
    // end mark in front and stands for an empty history.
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

// The segments the runs join: every column but the last of each run.
std::vector<int> segmentsOf(const multi_panel::TraceColumns& traces) {
    // A run's last column is inclusive, so the run 0 to 2 gives segments 0 and 1, and a run of one
    // column gives none.
    std::vector<int> out;
    for (const auto& run : traces.runs())
        for (int j = run.first; j < run.last; ++j)
            out.push_back(j);
    return out;
}

// The object starts with nothing held, so its columns come entirely from the slot passed in.
multi_panel::TraceColumns tracesOf(const SupplySlot& slot, int interval) {
    multi_panel::TraceColumns traces;
    traces.update(slot, interval);
    return traces;
}

TEST(TrendPlots, SegmentsOverlapTheTimeWindowAndStopAtGapsAndTheEnd) {
    struct Case {
        const char* name;
        SupplySlot slot;
        int interval;
        std::vector<int> segments;
    };
    // The slot is taken by value, so a case changes its own copy and the cases stay independent.
    const auto window = [](SupplySlot slot, int min, int max) {
        slot.AxisMinT = min;
        slot.AxisMaxT = max;
        return slot;
    };
    // Both the voltage and the current are marked, as for a lost reading. With column 4 gone,
    // segments 3 (columns 3 to 4) and 4 (columns 4 to 5) disappear.
    const auto gap = [](SupplySlot slot, int column) {
        slot.Samples[0][std::size_t(column)] = slot.Samples[1][std::size_t(column)] = kNoReading;
        return slot;
    };
    // Segment j spans j to j + 1 sampling intervals. For 30-90 s at 20 s, segment 1 covers 20-40 s
    // and segment 4 covers 80-100 s, so both overlap the window and stay whole. Touching an edge
    // isn't enough: at 10 s, segment 2 ends at 30 s and segment 9 starts at 90 s, and neither is
    // drawn.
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
        EXPECT_EQ(segmentsOf(tracesOf(c.slot, c.interval)), c.segments);
    }
}

TEST(TrendPlots, TracesAreFractionsOfTheirAxisRangesInSinglePrecisionJoinedIntoRuns) {
    SupplySlot slot = slotWith(3);
    slot.Samples[0][1] = 30;
    slot.Samples[1][1] = 2.5f;
    slot.AxisMinV = 10;
    slot.AxisMaxV = 50;
    slot.AxisMinW = -100;
    const multi_panel::TraceColumns traces = tracesOf(slot, 6);
    // The three readings lie at 0, 6 and 12 s, inside the window and without a gap, so they form
    // one run.
    EXPECT_EQ(traces.runs(), (std::vector<multi_panel::TraceColumns::Run>{{0, 2}}));
    EXPECT_EQ(traces.x(0), 0.0f);
    EXPECT_EQ(traces.x(1), 6.0f);
    // The expected values are computed in float as well, because EXPECT_EQ allows no rounding
    // difference. 12 V on an axis from 10 to 50 V gives 2 / 40 = 0.05.
    EXPECT_EQ(traces.y(0, 0), (12.0f - 10) / 40.0f);
    EXPECT_EQ(traces.y(0, 1), (30.0f - 10) / 40.0f);
    EXPECT_EQ(traces.y(1, 0), 1.5f / 10);
    EXPECT_EQ(traces.y(1, 1), 2.5f / 10);
    // Trace 2 is the power, the product of the two readings: 12 V times 1.5 A is 18 W. On the axis
    // from -100 to 200 W that lies 118 / 300 of the way up.
    EXPECT_EQ(traces.y(2, 0), (18.0f + 100) / 300.0f);
    EXPECT_EQ(traces.y(2, 1), (75.0f + 100) / 300.0f);

    // Each unbroken run is one line through its columns.
    SupplySlot gappy = slotWith(6);
    gappy.Samples[0][2] = gappy.Samples[1][2] = kNoReading;
    EXPECT_EQ(tracesOf(gappy, 6).runs(),
              (std::vector<multi_panel::TraceColumns::Run>{{0, 1}, {3, 5}}));
}

// A poll pass makes every column one older and puts a new reading in front: the plot computes
// that one column, and what it holds is what it would compute afresh. Anything else computes
// every column again.
TEST(TrendPlots, AfterAPollPassOnlyTheNewColumnIsComputed) {
    SupplySlot slot = slotWith(1801);
    for (int j = 0; j < multi_panel::kHistoryLength; ++j) {
        // The curves vary along the history, so a column held in the wrong place after a shift
        // would differ from the one computed afresh.
        slot.Samples[0][std::size_t(j)] = float(20 + 15 * std::sin(j / 40.0));
        slot.Samples[1][std::size_t(j)] = float(2.5 + 2 * std::cos(j / 25.0));
    }
    // A gap inside the history has to travel with the columns, so the runs must move as well as
    // the values.
    slot.Samples[0][100] = slot.Samples[1][100] = kNoReading;
    slot.AxisMaxT = 7200;
    multi_panel::TraceColumns held;
    held.update(slot, 4);
    EXPECT_EQ(held.computed(), multi_panel::kHistoryLength);
    held.update(slot, 4);
    // computed() counts the columns of the latest update, not a running total.
    EXPECT_EQ(held.computed(), 0) << "nothing new";

    // This imitates a poll pass: both rows move one column towards the older end, the oldest
    // reading drops out and column 0 takes the new one. The ranges overlap to the right, so the
    // move has to run backward or it would overwrite readings not yet moved.
    const auto pass = [](SupplySlot& slot, float volts, float amps) {
        for (auto& row : slot.Samples)
            std::move_backward(row.begin(), row.end() - 1, row.end());
        slot.Samples[0][0] = volts;
        slot.Samples[1][0] = amps;
    };
    const auto expectSameAsAfresh = [&] {
        const multi_panel::TraceColumns afresh = tracesOf(slot, 4);
        EXPECT_EQ(held.runs(), afresh.runs());
        // A failed ASSERT leaves the lambda, so a mismatch is reported once instead of for
        // thousands of columns.
        for (int t = 0; t < multi_panel::TraceColumns::kTraces; ++t)
            for (int j = 0; j < multi_panel::kHistoryLength; ++j)
                ASSERT_EQ(held.y(t, j), afresh.y(t, j)) << "trace " << t << " column " << j;
    };
    // A reading, a lost one and a reading again make the newest run grow, break off and start
    // anew, while one column is computed per pass.
    for (const auto& [volts, amps] : {std::pair{12.5f, 1.25f}, {kNoReading, kNoReading}, {3, 4}}) {
        pass(slot, volts, amps);
        held.update(slot, 4);
        EXPECT_EQ(held.computed(), 1);
        expectSameAsAfresh();
    }

    struct Change {
        const char* name;
        std::function<void(SupplySlot&)> apply;
        int interval;
    };
    // The changes pile up on one slot and one held object, so their order matters. The interval
    // stays at 10 from the third row on; otherwise the later rows would recompute because of the
    // interval and not because of their own change.
    const Change changes[] = {
        {"a voltage axis", [](SupplySlot& s) { s.AxisMaxV = 30; }, 4},
        {"the time window", [](SupplySlot& s) { s.AxisMinT = 60; }, 4},
        {"the sampling interval", [](SupplySlot&) {}, 10},
        {"two passes at once",
         [&](SupplySlot& s) {
             // After two shifts the history no longer matches the held one moved by a single
             // column, so it counts as a new history.
             pass(s, 1, 1);
             pass(s, 2, 2);
         },
         10},
        {"a history put in place", [](SupplySlot& s) { s.Samples[0][900] = 7; }, 10},
        {"the history started afresh", [](SupplySlot& s) { s.startHistoryAfresh(); }, 10},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(slot);
        held.update(slot, c.interval);
        EXPECT_EQ(held.computed(), multi_panel::kHistoryLength);
        const multi_panel::TraceColumns afresh = tracesOf(slot, c.interval);
        EXPECT_EQ(held.runs(), afresh.runs());
        // One power value is enough here, since it depends on both the voltage and the current.
        EXPECT_EQ(held.y(2, 5), afresh.y(2, 5));
    }
}

TEST(TrendPlots, TheEnlargedGridAndTheThumbnailCrossReachBeyondTopAndLeft) {
    SupplySlot slot = slotWith(0);
    slot.AxisMinT = 30;
    slot.AxisMaxT = 90;
    const multi_panel::Picture grid = multi_panel::enlargedGridPicture(slot, Qt::blue);
    ASSERT_EQ(grid.size(), 2u); // thin lines, the middle lines
    EXPECT_EQ(grid[0].penPixels, 1);
    EXPECT_EQ(grid[1].penPixels, 2);
    // Lines at the nine inner tenths in both directions make 18. The two middle ones are kept
    // apart for their thicker pen, which leaves 16.
    ASSERT_EQ(grid[0].strokes.size(), 16u);
    ASSERT_EQ(grid[1].strokes.size(), 2u);
    const auto line = [](double x1, double y1, double x2, double y2) {
        return Stroke{Stroke::Kind::Line, {x1, y1}, {x2, y2}};
    };
    // The window is 60 s wide, so a tenth is 6 s and the first upright stands at 30 + 6 = 36. Time
    // grows to the left, so ending at 91 instead of 90 overshoots the left edge, as 1.01
    // overshoots the top.
    EXPECT_EQ(grid[0].strokes[0], line(36, 0, 36, 1.01));
    EXPECT_EQ(grid[0].strokes[1], line(30, 0.1, 91, 0.1));
    EXPECT_EQ(grid[1].strokes[0], line(60, 0, 60, 1.01));
    EXPECT_EQ(grid[1].strokes[1], line(30, 0.5, 91, 0.5));

    const multi_panel::Picture cross = multi_panel::thumbnailCrossPicture(slot);
    ASSERT_EQ(cross.size(), 1u);
    EXPECT_EQ(cross[0].colour, QColor(0, 0, 0));
    // The cross consists of the same two lines as the grid's middle ones, at half the window (60
    // s) and half the height.
    EXPECT_EQ(cross[0].strokes, (StrokeList{line(60, 0, 60, 1.01), line(30, 0.5, 91, 0.5)}));
}

// The number is drawn in two digits, so 7 becomes 07. A digit is 2u wide and extends towards
// smaller x, which is to the right. The positions count from zero and not from the window's start:
// with u = 6, the units cell of 31 runs from 24 to 12, and its 1 is a single stroke in the middle,
// at 18.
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
    // The pens agree with a fifth of the height, rounded with halves going to the even number:
    // 27.5 / 5 = 5.5 gives 6, while 22.5 / 5 = 4.5 gives 4.
    for (const auto& [heightMm, pen] : {std::pair{26.0, 5}, {27.5, 6}, {22.5, 4}, {15.0, 3}})
        EXPECT_EQ(multi_panel::channelNumberPen(heightMm), pen) << heightMm;
}

TEST(TrendPlots, TheReadoutTextPadsEachValueAndBlanksAMissingOne) {
    struct Case {
        float volts, amps;
        const char* text;
    };
    // A present value is padded to five characters, so 3.5 V gains a leading blank, and larger
    // values widen the text instead of being cut. A missing value leaves four blanks. 0 A is a
    // reading and prints as 0.000.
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
        // Just column 0 is filled, with the end mark behind it, so the text must come from the
        // newest reading.
        slot.Samples[0][0] = c.volts;
        slot.Samples[1][0] = c.amps;
        EXPECT_EQ(multi_panel::readoutText(slot), c.text);
    }
}

// The cursor starts at 3 and moves 9 for a glyph or a blank and 7 for an underscore: the 5 at 12
// is followed by an underscore at 21, and the 1 stands at 28. A point takes no room and sits 2
// before the next cell, so with the 3 at 46 it stands at 44.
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
        // Strokes are appended in text order, because the lists are compared element by element.
        expected.insert(expected.end(), glyph.begin(), glyph.end());
    }
    EXPECT_EQ(multi_panel::readoutStrokes("05_12.34V_1.234A"), expected);

    // A blank takes a cell's place: " 3.50" starts its 3 at 37, behind the 6 strokes of "05";
    // other characters draw nothing.
    const StrokeList three =
        stroke_glyphs::glyphStrokes(u'3', {37, 42, 2, 7, 12}, stroke_glyphs::readoutGlyphs());
    const StrokeList drawn = multi_panel::readoutStrokes("05_ 3.50V");
    // The slice below needs this many strokes; with fewer, its iterators would run past the end of
    // the list.
    ASSERT_GT(drawn.size(), 6 + three.size());
    EXPECT_EQ(StrokeList(drawn.begin() + 6, drawn.begin() + 6 + qsizetype(three.size())), three);
    EXPECT_EQ(multi_panel::readoutStrokes("-#"), StrokeList{});

    // The pens agree with whole steps of 18 mm, cut off rather than rounded and at least 1: 35 mm
    // still gives 1, 36 mm gives 2, and 17 mm is raised from 0 to 1.
    for (const auto& [widthMm, pen] : {std::pair{35.0, 1}, {36.0, 2}, {17.0, 1}, {54.0, 3}})
        EXPECT_EQ(multi_panel::readoutPen(widthMm), pen) << widthMm;
}

} // namespace
