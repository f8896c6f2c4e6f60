/*
 * Turns the readout and set-value texts into seven-segment strokes in each display's user units;
 * the drawing itself is left to the caller. A text is first fitted to its places by a line-text
 * function, then lineStrokes walks it from left to right. Since blanks take a place and points do
 * not, padding on the left is what right-aligns a number.
 */
#include "single_panel/seven_segment.h"

#include "platform/number_text.h"
#include "single_panel/panel_numbers.h"

#include <cmath>

namespace single_panel {

namespace {

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

StrokeList glyphStrokes(QChar c, double x, double y0, double l) {
    return stroke_glyphs::glyphStrokes(c, {x, x + l, y0, y0 + l, y0 + 2 * l},
                                       stroke_glyphs::frontPanelGlyphs());
}

// x is already at the next place when a point is met. On the first readout line "12.3" puts its
// digits at x 1, 10 and 19 and the dot at 19 - 2.3 = 16.7, in the gap before the 3. Other
// characters, such as a minus sign, are skipped without taking a place.
StrokeList lineStrokes(QStringView text, double y0, const DisplayGeometry& g) {
    StrokeList strokes;
    double x = g.firstX;
    for (const QChar c : text) {
        if (c == u'.' || c == u',') {
            const QPointF dot{x + g.dotDx, y0 + g.dotDy};
            strokes.push_back({Stroke::Kind::Dot, dot, dot});
        } else if (c == u' ' || isDigit(c)) {
            const StrokeList glyph = glyphStrokes(c, x, y0, g.segment);
            strokes.insert(strokes.end(), glyph.begin(), glyph.end());
            x += g.pitch;
        }
    }
    return strokes;
}

static QString padLeft(const QString& text, qsizetype width) {
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

// "1.23" is padded to five characters, which fill four places because the point takes none.
// "123.45" is too long and becomes " 123", padded to four since no point is left.
QString readingLineText(const QString& reading) {
    if (reading.size() > 5)
        return padLeft(platform::formatNumber(platform::leadingNumber(reading), "0"), 4);
    return padLeft(reading, 5);
}

QString cutPowerText(const QString& readWatt) {
    return readWatt.left(5);
}

// Works on the cut text, so lost digits are dropped, not rounded: "18.5178" is cut to "18.51" and
// drawn as "18.510", while "18.00" gives "0018".
QString powerLineText(const QString& cutWatt) {
    const float p = toSingle(normalisedNumber(cutWatt));
    return platform::formatSingle(p, std::trunc(p) == p ? "0000" : "0.000");
}

Readout readoutStrokes(const ReadoutTexts& texts) {
    Readout readout{{}, texts.readWatt};
    QString third;
    if (texts.intProgramRunning) {
        third = texts.panelLine3;
    } else {
        // The cut must come before the power line is built from it. While a program runs, the
        // power text goes back uncut.
        readout.readWatt = cutPowerText(texts.readWatt);
        third = powerLineText(readout.readWatt);
    }
    const QString lines[3] = {readingLineText(texts.readVolt), readingLineText(texts.readCurr),
                              third};
    for (int i = 0; i < 3; ++i) {
        const StrokeList line = lineStrokes(lines[i], kReadoutLineY0[i], kReadoutGeometry);
        readout.strokes.insert(readout.strokes.end(), line.begin(), line.end());
    }
    return readout;
}

QString setValueLineText(const QString& setText) {
    if (setText.size() <= 4)
        return padLeft(setText, 4);
    // More characters than three places and a point: drop decimals so that the leading digits
    // fill the three places (10.00 shows 10.0, 100.0 shows 100).
    qsizetype intDigits = 0;
    for (const QChar c : setText) {
        if (c == u'.' || c == u',')
            break;
        if (isDigit(c))
            ++intDigits;
    }
    const qsizetype decimals = std::max<qsizetype>(0, 3 - intDigits);
    const QString pattern = decimals > 0 ? "0." + QString(decimals, u'0') : QString("0");
    // A point adds a character but no place, so three places need four characters with decimals
    // and three without.
    return padLeft(platform::formatNumber(normalisedNumber(setText), pattern),
                   decimals > 0 ? 4 : 3);
}

StrokeList setValueStrokes(const QString& setText) {
    return lineStrokes(setValueLineText(setText), kSetValueLineY0, kSetValueGeometry);
}

} // namespace single_panel
