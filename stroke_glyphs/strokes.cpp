#include "stroke_glyphs/strokes.h"

#include <algorithm>

namespace stroke_glyphs {

namespace {

using P = CellPoint;
using K = Stroke::Kind;

// The seven segments, each drawn from its first point to its second.
const GlyphShape kA{K::Line, {P::TopLeft, P::TopRight}};
const GlyphShape kB{K::Line, {P::TopRight, P::MiddleRight}};
const GlyphShape kC{K::Line, {P::MiddleRight, P::BottomRight}};
const GlyphShape kD{K::Line, {P::BottomLeft, P::BottomRight}};
const GlyphShape kE{K::Line, {P::MiddleLeft, P::BottomLeft}};
const GlyphShape kF{K::Line, {P::TopLeft, P::MiddleLeft}};
const GlyphShape kG{K::Line, {P::MiddleLeft, P::MiddleRight}};
// The whole right and left edges and the outline, each one stroke.
const GlyphShape kRight{K::Line, {P::TopRight, P::BottomRight}};
const GlyphShape kLeft{K::Line, {P::TopLeft, P::BottomLeft}};
const GlyphShape kOutline{K::Box, {P::TopLeft, P::BottomRight}};

QPointF pointOf(CellPoint p, const GlyphCell& c) {
    const double centre = (c.left + c.right) / 2;
    switch (p) {
    case P::TopLeft:
        return {c.left, c.top};
    case P::TopCentre:
        return {centre, c.top};
    case P::TopRight:
        return {c.right, c.top};
    case P::MiddleLeft:
        return {c.left, c.middle};
    case P::MiddleRight:
        return {c.right, c.middle};
    case P::BottomLeft:
        return {c.left, c.bottom};
    case P::BottomCentre:
        return {centre, c.bottom};
    case P::BottomRight:
        return {c.right, c.bottom};
    }
    return {};
}

// `base` with the glyphs of `changes` in place of its own, or added after them.
GlyphTable withGlyphs(GlyphTable base, const GlyphTable& changes) {
    for (const Glyph& changed : changes) {
        const auto same = std::find_if(base.begin(), base.end(), [&](const Glyph& g) {
            return g.character == changed.character;
        });
        if (same != base.end())
            *same = changed;
        else
            base.push_back(changed);
    }
    return base;
}

} // namespace

const GlyphTable& frontPanelGlyphs() {
    static const GlyphTable table{
        {u'0', {kOutline}},
        {u'1', {kRight}},
        {u'2', {kA, kG, kD, kB, kE}},
        {u'3', {kA, kG, kD, kRight}},
        {u'4', {kF, kG, kRight}},
        {u'5', {kA, kG, kD, kF, kC}},
        {u'6', {{K::Box, {P::MiddleLeft, P::BottomRight}}, kF, kA}},
        {u'7', {kA, kRight}},
        {u'8', {kOutline, kG}},
        {u'9', {{K::Box, {P::TopLeft, P::MiddleRight}}, kC, kD}},
    };
    return table;
}

const GlyphTable& readoutGlyphs() {
    static const GlyphTable table = withGlyphs(
        frontPanelGlyphs(),
        {
            {u'1', {{K::Line, {P::TopCentre, P::BottomCentre}}}},
            {u'6', {kA, kG, kD, kLeft, kC}},
            {u'9', {kA, kG, kD, kF, kRight}},
            // Up the left edge, across the top and down the right edge, then the middle bar.
            {u'A', {{K::Path, {P::BottomLeft, P::TopLeft, P::TopRight, P::BottomRight}}, kG}},
            // Down the upper left, in to the bottom's centre, out to the middle right, up b.
            {u'V',
             {{K::Path,
               {P::TopLeft, P::MiddleLeft, P::BottomCentre, P::MiddleRight, P::TopRight}}}},
        });
    return table;
}

StrokeList glyphStrokes(QChar c, const GlyphCell& cell, const GlyphTable& table) {
    StrokeList strokes;
    appendGlyphStrokes(c, cell, table, strokes);
    return strokes;
}

void appendGlyphStrokes(QChar c, const GlyphCell& cell, const GlyphTable& table,
                        StrokeList& strokes) {
    const auto glyph =
        std::find_if(table.begin(), table.end(), [&](const Glyph& g) { return g.character == c; });
    if (glyph == table.end())
        return;
    for (const GlyphShape& shape : glyph->shapes) {
        if (shape.points.size() < 2)
            continue;
        Stroke& stroke = strokes.emplace_back(Stroke{
            shape.kind, pointOf(shape.points.front(), cell), pointOf(shape.points.back(), cell)});
        for (std::size_t i = 1; i + 1 < shape.points.size(); ++i)
            stroke.via.push_back(pointOf(shape.points[i], cell));
    }
}

} // namespace stroke_glyphs
