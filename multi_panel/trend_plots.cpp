#include "multi_panel/trend_plots.h"

#include "platform/number_text.h"

#include <array>
#include <iterator>

namespace multi_panel {

namespace {

using program_tables::TraceSegment;
using stroke_glyphs::Stroke;
using stroke_glyphs::StrokeList;

constexpr int kGridLines = 9;
constexpr int kMiddleLine = 5;
constexpr double kOverTop = 1.01; // the grid's vertical lines reach 1 % above the top
constexpr double kBeyondLeft = 1; // its horizontal lines 1 s beyond the left edge
constexpr double kReadoutStartX = 3;
constexpr double kGlyphWidth = 5; // h: a cell is h wide and 2h high
constexpr double kGlyphTop = 2;
constexpr double kGlyphPitch = 9; // cell and gap
constexpr double kUnderscoreStep = 7;
constexpr double kDotBack = 2; // a point stands this far before the next cell
constexpr double kReadoutPixelsPerPen = 18;

float fraction(float value, float min, float max) {
    return (value - min) / (max - min);
}

Stroke line(double x1, double y1, double x2, double y2) {
    return {Stroke::Kind::Line, {x1, y1}, {x2, y2}};
}

QString padLeft(const QString& text, qsizetype width) {
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

bool noValue(float value) {
    return value == kNoReading || value == kEndOfHistory;
}

} // namespace

program_tables::UserScale plotScale(const SupplySlot& slot) {
    return {double(slot.AxisMaxT), 1, double(slot.AxisMinT), 0};
}

namespace {

// The three trace points of column j: x its age, y each value's fraction of its axis range.
std::array<QPointF, 3> tracePoints(const SupplySlot& slot, int j, qint32 interval) {
    const float volts = slot.Samples[0][std::size_t(j)];
    const float amps = slot.Samples[1][std::size_t(j)];
    const float x = float(qint64(j) * interval);
    return {QPointF(x, fraction(volts, slot.AxisMinV, slot.AxisMaxV)),
            QPointF(x, fraction(amps, slot.AxisMinC, slot.AxisMaxC)),
            QPointF(x, fraction(volts * amps, slot.AxisMinW, slot.AxisMaxW))};
}

std::vector<int> walkOf(const SupplySlot& slot, qint32 interval) {
    return program_tables::walkSegments(
        slot.Samples, program_tables::overlapWalk(interval, slot.AxisMinT, slot.AxisMaxT));
}

Picture emptyTraces() {
    return {{kVoltageTrace, 1, {}}, {kCurrentTrace, 1, {}}, {kPowerTrace, 1, {}}};
}

// Adds segment j (from the points of column j to those of column j + 1) to the traces: it
// continues the last run when it follows the segment before, or starts a new one.
void addSegment(Picture& traces, bool continues, const std::array<QPointF, 3>& from,
                const std::array<QPointF, 3>& to) {
    for (std::size_t t = 0; t < 3; ++t) {
        StrokeList& strokes = traces[t].strokes;
        if (continues) {
            Stroke& run = strokes.back();
            run.kind = Stroke::Kind::Path;
            run.via.push_back(run.to);
            run.to = to[t];
        } else {
            strokes.push_back({Stroke::Kind::Line, from[t], to[t]});
        }
    }
}

Picture tracesOf(const SupplySlot& slot, qint32 interval) {
    Picture traces = emptyTraces();
    const std::vector<int> walk = walkOf(slot, interval);
    // Each run of consecutive segments becomes one connected stroke per trace.
    for (std::size_t first = 0; first < walk.size();) {
        std::size_t last = first;
        while (last + 1 < walk.size() && walk[last + 1] == walk[last] + 1)
            ++last;
        const int from = walk[first];
        const int to = walk[last] + 1;
        std::array<Stroke, 3> runs;
        const auto start = tracePoints(slot, from, interval);
        for (std::size_t t = 0; t < 3; ++t) {
            runs[t].kind = to - from > 1 ? Stroke::Kind::Path : Stroke::Kind::Line;
            runs[t].from = start[t];
            runs[t].via.reserve(std::size_t(to - from - 1));
        }
        for (int j = from + 1; j < to; ++j) {
            const auto points = tracePoints(slot, j, interval);
            for (std::size_t t = 0; t < 3; ++t)
                runs[t].via.push_back(points[t]);
        }
        const auto end = tracePoints(slot, to, interval);
        for (std::size_t t = 0; t < 3; ++t) {
            runs[t].to = end[t];
            traces[t].strokes.push_back(std::move(runs[t]));
        }
        first = last + 1;
    }
    return traces;
}

} // namespace

std::vector<TraceSegment> plotSegments(const SupplySlot& slot, qint32 interval) {
    std::vector<TraceSegment> segments;
    for (const int j : walkOf(slot, interval)) {
        const auto from = tracePoints(slot, j, interval);
        const auto to = tracePoints(slot, j + 1, interval);
        segments.push_back(
            {j, {QLineF(from[0], to[0]), QLineF(from[1], to[1]), QLineF(from[2], to[2])}});
    }
    return segments;
}

Picture tracesPicture(const std::vector<TraceSegment>& segments) {
    Picture traces = emptyTraces();
    int previous = -2;
    for (const TraceSegment& s : segments) {
        addSegment(traces, s.index == previous + 1,
                   {s.lines[0].p1(), s.lines[1].p1(), s.lines[2].p1()},
                   {s.lines[0].p2(), s.lines[1].p2(), s.lines[2].p2()});
        previous = s.index;
    }
    return traces;
}

Picture enlargedPlotPicture(const SupplySlot& slot, qint32 interval, const QColor& gridColour) {
    Picture picture{{gridColour, 1, {}}, {gridColour, 2, {}}};
    const double minT = slot.AxisMinT;
    const double maxT = slot.AxisMaxT;
    for (int k = 1; k <= kGridLines; ++k) {
        StrokeList& grid = picture[k == kMiddleLine ? 1 : 0].strokes;
        const double x = minT + k * (maxT - minT) / 10;
        grid.push_back(line(x, 0, x, kOverTop));
        grid.push_back(line(minT, k * 0.1, maxT + kBeyondLeft, k * 0.1));
    }
    Picture traces = tracesOf(slot, interval);
    std::move(traces.begin(), traces.end(), std::back_inserter(picture));
    return picture;
}

Picture thumbnailPlotPicture(const SupplySlot& slot, qint32 interval) {
    const double minT = slot.AxisMinT;
    const double maxT = slot.AxisMaxT;
    const double mid = minT + (maxT - minT) / 2;
    Picture picture{
        {kCentreCross, 1, {line(mid, 0, mid, kOverTop), line(minT, 0.5, maxT + kBeyondLeft, 0.5)}}};
    Picture traces = tracesOf(slot, interval);
    std::move(traces.begin(), traces.end(), std::back_inserter(picture));
    return picture;
}

StrokeList channelNumberStrokes(int index, const program_tables::UserScale& scale) {
    const double u = -(scale.right - scale.left) / 10;
    const QString digits = QString::asprintf("%02d", index);
    StrokeList strokes;
    const double lefts[2] = {8 * u, 4 * u};
    for (int k = 0; k < 2 && k < digits.size(); ++k) {
        const stroke_glyphs::GlyphCell cell{lefts[k], lefts[k] - 2 * u, 0.8, 0.5, 0.2};
        const StrokeList glyph =
            stroke_glyphs::glyphStrokes(digits[k], cell, stroke_glyphs::readoutGlyphs());
        strokes.insert(strokes.end(), glyph.begin(), glyph.end());
    }
    return strokes;
}

int channelNumberPen(double plotHeightMm) {
    return platform::roundHalfEvenInt(plotHeightMm / 5);
}

QString readoutText(const SupplySlot& slot) {
    const float volts = slot.Samples[0][0];
    const float amps = slot.Samples[1][0];
    const QString blank(4, u' ');
    const QString voltText =
        noValue(volts) ? blank : padLeft(platform::formatSingle(volts, QStringLiteral("0.00")), 5);
    QString ampText = blank;
    if (!noValue(amps)) {
        ampText = platform::formatSingle(amps, QStringLiteral("0.000"));
        if (amps > 0)
            ampText = padLeft(ampText, 5);
    }
    return slot.AddressID + u'_' + voltText + QStringLiteral("V_") + ampText + u'A';
}

StrokeList readoutStrokes(const QString& text) {
    StrokeList strokes;
    double x = kReadoutStartX;
    const double h = kGlyphWidth;
    for (const QChar c : text) {
        if (c == u'_') {
            x += kUnderscoreStep;
        } else if (c == u' ') {
            x += kGlyphPitch;
        } else if (c == u'.' || c == u',') {
            const QPointF dot(x - kDotBack, 2 * h + kGlyphTop);
            strokes.push_back({Stroke::Kind::Dot, dot, dot});
        } else if ((c >= u'0' && c <= u'9') || c == u'A' || c == u'V') {
            const stroke_glyphs::GlyphCell cell{x, x + h, kGlyphTop, h + kGlyphTop,
                                                2 * h + kGlyphTop};
            const StrokeList glyph =
                stroke_glyphs::glyphStrokes(c, cell, stroke_glyphs::readoutGlyphs());
            strokes.insert(strokes.end(), glyph.begin(), glyph.end());
            x += kGlyphPitch;
        }
    }
    return strokes;
}

int readoutPen(double readoutWidthMm) {
    const int pen = int(platform::roundHalfEven(readoutWidthMm) / kReadoutPixelsPerPen);
    return pen < 1 ? 1 : pen;
}

} // namespace multi_panel
