/*
 * Builds the strokes and text of a supply's plots and readout as plain data, without painting or
 * keeping anything. The grid and the cross are laid out in the time window of the slot's axes, the
 * units plotScale describes. Digits go through appendGlyphStrokes, which gets a cell of left,
 * right, top, middle and bottom for each character. For the readout, readoutText makes the string
 * from the newest samples and readoutStrokes turns such a string into strokes.
 */
#include "multi_panel/trend_plots.h"

#include "platform/number_text.h"

namespace multi_panel {

namespace {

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

Stroke line(double x1, double y1, double x2, double y2) {
    return {Stroke::Kind::Line, {x1, y1}, {x2, y2}};
}

QString padLeft(const QString& text, qsizetype width) {
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

// Exact comparison is meant: both marks are fixed values stored in place of a sample.
bool noValue(float value) {
    return value == kNoReading || value == kEndOfHistory;
}

} // namespace

program_tables::UserScale plotScale(const SupplySlot& slot) {
    return {double(slot.AxisMaxT), 1, double(slot.AxisMinT), 0};
}

Picture enlargedGridPicture(const SupplySlot& slot, const QColor& gridColour) {
    Picture picture{{gridColour, 1, {}}, {gridColour, 2, {}}};
    const double minT = slot.AxisMinT;
    const double maxT = slot.AxisMaxT;
    for (int k = 1; k <= kGridLines; ++k) {
        // The picture has two layers because a layer has a single pen width; the fifth line each
        // way goes into the 2-pixel one. For a window of 0 to 600 s the vertical lines stand at
        // 60, 120 ... 540, the wide one at 300.
        StrokeList& grid = picture[k == kMiddleLine ? 1 : 0].strokes;
        const double x = minT + k * (maxT - minT) / 10;
        grid.push_back(line(x, 0, x, kOverTop));
        grid.push_back(line(minT, k * 0.1, maxT + kBeyondLeft, k * 0.1));
    }
    return picture;
}

Picture thumbnailCrossPicture(const SupplySlot& slot) {
    const double minT = slot.AxisMinT;
    const double maxT = slot.AxisMaxT;
    const double mid = minT + (maxT - minT) / 2;
    return {
        {kCentreCross, 1, {line(mid, 0, mid, kOverTop), line(minT, 0.5, maxT + kBeyondLeft, 0.5)}}};
}

StrokeList channelNumberStrokes(int index, const program_tables::UserScale& scale) {
    // The scale runs from the oldest age at the left to the newest at the right, so the minus
    // makes u positive. For 600 to 0, u is 60 and the cells span 480 to 360 and 240 to 120.
    const double u = -(scale.right - scale.left) / 10;
    const QString digits = QString::asprintf("%02d", index);
    StrokeList strokes;
    const double lefts[2] = {8 * u, 4 * u};
    for (int k = 0; k < 2 && k < digits.size(); ++k) {
        const stroke_glyphs::GlyphCell cell{lefts[k], lefts[k] - 2 * u, 0.8, 0.5, 0.2};
        stroke_glyphs::appendGlyphStrokes(digits[k], cell, stroke_glyphs::readoutGlyphs(), strokes);
    }
    return strokes;
}

int channelNumberPen(double plotHeightMm) {
    // 52 mm gives 10.4 and a pen of 10; 62.5 mm gives 12.5, which rounds to the even 12.
    return platform::roundHalfEvenInt(plotHeightMm / 5);
}

QString readoutText(const SupplySlot& slot) {
    const float volts = slot.Samples[0][0];
    const float amps = slot.Samples[1][0];
    const QString blank(4, u' ');
    // Address 01 with 5 V and 0.25 A reads "01_ 5.00V_0.250A"; the padding keeps the characters
    // behind the volts in place when they drop below 10.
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
    strokes.reserve(std::size_t(text.size()) * 5); // no glyph has more
    // x is the left edge of the next cell. For "1.2" the 1 fills 3 to 8 and moves x to 12, the
    // point lands at 10 in the gap without moving x, and the 2 fills 12 to 17.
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
            stroke_glyphs::appendGlyphStrokes(c, cell, stroke_glyphs::readoutGlyphs(), strokes);
            x += kGlyphPitch;
        }
    }
    return strokes;
}

int readoutPen(double readoutWidthMm) {
    // The division is truncated: 100 mm gives 5, and 10 mm gives 0, which is raised to 1.
    const int pen = int(platform::roundHalfEven(readoutWidthMm) / kReadoutPixelsPerPen);
    return pen < 1 ? 1 : pen;
}

} // namespace multi_panel
