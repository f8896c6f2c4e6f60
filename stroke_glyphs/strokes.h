#pragma once

#include <QChar>
#include <QPointF>

#include <vector>

// Seven-segment characters as pen strokes in the user scale of the box they are drawn in.
namespace stroke_glyphs {

// One pen stroke.
struct Stroke {
    enum class Kind { Line, Box, Dot, Path };
    Kind kind = Kind::Line;
    QPointF from; // Line and Path: start; Box: one corner; Dot: the dot
    QPointF to;   // Line and Path: end; Box: the opposite corner; Dot: the dot again
    // Path: the points between `from` and `to`, in drawing order: one connected stroke.
    std::vector<QPointF> via = {};
    bool operator==(const Stroke&) const = default;
};
using StrokeList = std::vector<Stroke>;

// A character cell by its edges in the box's user scale. Either axis may run backwards (a plot
// whose x grows to the left, a scale whose y grows upwards): the names say where a point lies in
// the character, not which coordinate is larger.
struct GlyphCell {
    double left, right;
    double top, middle, bottom;
};

// The points of a cell that glyph shapes are drawn between.
enum class CellPoint {
    TopLeft,
    TopCentre,
    TopRight,
    MiddleLeft,
    MiddleRight,
    BottomLeft,
    BottomCentre,
    BottomRight,
};

// One shape of a glyph: a Line from the first point to the second, a Box between two opposite
// corners, or a Path through all its points in order.
struct GlyphShape {
    Stroke::Kind kind;
    std::vector<CellPoint> points;
};
struct Glyph {
    QChar character;
    std::vector<GlyphShape> shapes;
};
using GlyphTable = std::vector<Glyph>;

// The single-supply panel's front-panel digits "0" to "9".
const GlyphTable& frontPanelGlyphs();
// The multi-supply panel's readout and address digits and its letters "A" and "V": the front
// panel's digits with "1" as a line through the cell's centre and "6" and "9" of single
// segments.
const GlyphTable& readoutGlyphs();

// The strokes of a character in a cell; a character the table has no glyph for gives none.
StrokeList glyphStrokes(QChar c, const GlyphCell& cell, const GlyphTable& table);
// The same added to the end of `strokes`.
void appendGlyphStrokes(QChar c, const GlyphCell& cell, const GlyphTable& table,
                        StrokeList& strokes);

} // namespace stroke_glyphs
