// The two glyph tables, stroke by stroke, in a readout cell (x 0 to 5, y 2 at the top to 12 at
// the bottom, middle 7), and one cell whose axes both run backwards.

#include "stroke_glyphs/stroke_painter.h"
#include "stroke_glyphs/strokes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace stroke_glyphs {

void PrintTo(const Stroke& s, std::ostream* out) {
    const auto point = [&](QPointF p) { *out << '(' << p.x() << ',' << p.y() << ')'; };
    *out << "kind " << int(s.kind) << ' ';
    point(s.from);
    for (const QPointF& p : s.via) {
        *out << '-';
        point(p);
    }
    *out << '-';
    point(s.to);
}

} // namespace stroke_glyphs

namespace {

using stroke_glyphs::GlyphCell;
using stroke_glyphs::Stroke;
using stroke_glyphs::StrokeList;
using K = Stroke::Kind;

constexpr GlyphCell kCell{0, 5, 2, 7, 12};

const Stroke a{K::Line, {0, 2}, {5, 2}};
const Stroke b{K::Line, {5, 2}, {5, 7}};
const Stroke c{K::Line, {5, 7}, {5, 12}};
const Stroke d{K::Line, {0, 12}, {5, 12}};
const Stroke e{K::Line, {0, 7}, {0, 12}};
const Stroke f{K::Line, {0, 2}, {0, 7}};
const Stroke g{K::Line, {0, 7}, {5, 7}};
const Stroke right{K::Line, {5, 2}, {5, 12}};
const Stroke left{K::Line, {0, 2}, {0, 12}};
const Stroke outline{K::Box, {0, 2}, {5, 12}};

struct Case {
    char character;
    StrokeList frontPanel;
    StrokeList readout;
};

TEST(GlyphTables, EachCharacterGivesItsStrokesInBothTables) {
    const Case cases[] = {
        {'0', {outline}, {outline}},
        {'1', {right}, {{K::Line, {2.5, 2}, {2.5, 12}}}},
        {'2', {a, g, d, b, e}, {a, g, d, b, e}},
        {'3', {a, g, d, right}, {a, g, d, right}},
        {'4', {f, g, right}, {f, g, right}},
        {'5', {a, g, d, f, c}, {a, g, d, f, c}},
        {'6', {{K::Box, {0, 7}, {5, 12}}, f, a}, {a, g, d, left, c}},
        {'7', {a, right}, {a, right}},
        {'8', {outline, g}, {outline, g}},
        {'9', {{K::Box, {0, 2}, {5, 7}}, c, d}, {a, g, d, f, right}},
        {'A', {}, {{K::Path, {0, 12}, {5, 12}, {{0, 2}, {5, 2}}}, g}},
        {'V', {}, {{K::Path, {0, 2}, {5, 2}, {{0, 7}, {2.5, 12}, {5, 7}}}}},
        {' ', {}, {}},
        {'.', {}, {}},
        {'-', {}, {}},
        {'a', {}, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.character);
        const QChar ch = QLatin1Char(each.character);
        EXPECT_EQ(glyphStrokes(ch, kCell, stroke_glyphs::frontPanelGlyphs()), each.frontPanel);
        EXPECT_EQ(glyphStrokes(ch, kCell, stroke_glyphs::readoutGlyphs()), each.readout);
    }
}

TEST(GlyphTables, ACellWithReversedAxesKeepsTheCharacterUpright) {
    // x from 8 at the cell's left to 6 at its right, y from 0.8 at its top to 0.2 at its bottom,
    // as in a plot whose time runs to the left and whose values run upwards.
    const GlyphCell reversed{8, 6, 0.8, 0.5, 0.2};
    const auto& table = stroke_glyphs::readoutGlyphs();
    EXPECT_EQ(glyphStrokes(u'1', reversed, table), (StrokeList{{K::Line, {7, 0.8}, {7, 0.2}}}));
    EXPECT_EQ(glyphStrokes(u'7', reversed, table),
              (StrokeList{{K::Line, {8, 0.8}, {6, 0.8}}, {K::Line, {6, 0.8}, {6, 0.2}}}));
    EXPECT_EQ(glyphStrokes(u'0', reversed, table), (StrokeList{{K::Box, {8, 0.8}, {6, 0.2}}}));
}

TEST(StrokePainter, PathsAndBoxesOfAReversedScaleLightTheirPixels) {
    // The box 0-10 wide and 0-10 high with both axes reversed, ten pixels a unit.
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setTransform(
            stroke_glyphs::userScaleTransform(QRectF(10, 10, -10, -10), QRectF(image.rect())));
        const StrokeList strokes{{K::Box, {8, 8}, {6, 2}},
                                 {K::Path, {3, 8}, {1, 2}, {{1, 8}, {3, 2}}}};
        stroke_glyphs::paintStrokes(painter, strokes, stroke_glyphs::strokePen(Qt::black, 1));
    }
    const auto lit = [&](int x, int y) { return image.pixelColor(x, y) != QColor(Qt::white); };
    // The box's left and right edges (user x 8 and 6 are pixels 20 and 40).
    EXPECT_TRUE(lit(20, 50));
    EXPECT_TRUE(lit(40, 50));
    EXPECT_FALSE(lit(30, 50));
    // The path: a Z of three connected lines from user (3, 8) to (1, 2), pixels (70, 20) to
    // (90, 80).
    EXPECT_TRUE(lit(80, 20));
    EXPECT_TRUE(lit(80, 50));
    EXPECT_TRUE(lit(80, 80));
    EXPECT_FALSE(lit(75, 50));
}

// What the painter draws stroke by stroke, each with a call of its own: the reference for
// paintStrokes, which hands neighbouring lines and outlines over together.
void paintOneByOne(QPainter& painter, const StrokeList& strokes, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const Stroke& s : strokes) {
        switch (s.kind) {
        case K::Line:
            painter.drawLine(s.from, s.to);
            break;
        case K::Box:
            painter.drawRect(QRectF(s.from, s.to).normalized());
            break;
        case K::Dot:
            painter.drawPoint(s.from);
            break;
        case K::Path: {
            QPolygonF path{s.from};
            for (const QPointF& p : s.via)
                path << p;
            path << s.to;
            painter.drawPolyline(path);
            break;
        }
        }
    }
}

TEST(StrokePainter, DrawsEachStrokeAsACallOfItsOwnWouldPixelForPixel) {
    // A line of every readout character, with dots between, and the front panel's digits,
    // overlapping where neighbouring cells share an edge.
    StrokeList strokes;
    double x = 0.3;
    for (const QChar c : QStringLiteral("0123456789AV")) {
        const GlyphCell cell{x, x + 4, 1, 6, 11};
        for (const auto* table :
             {&stroke_glyphs::readoutGlyphs(), &stroke_glyphs::frontPanelGlyphs()})
            for (const Stroke& s : glyphStrokes(c, cell, *table))
                strokes.push_back(s);
        strokes.push_back({K::Dot, {x + 4.5, 11}, {x + 4.5, 11}});
        x += 4;
    }
    struct Scale {
        const char* name;
        QRectF user;
    };
    const Scale scales[] = {{"upright", {0, 0, 50, 12}},
                            {"both axes reversed", {50, 12, -50, -12}},
                            {"squeezed", {-0.7, 0.2, 61.3, 12.9}}};
    for (const Scale& scale : scales) {
        for (const int pen : {1, 2, 3}) {
            for (const bool smooth : {false, true}) {
                SCOPED_TRACE(std::string(scale.name) + ", pen " + std::to_string(pen) +
                             (smooth ? ", antialiased" : ""));
                QImage shown(173, 47, QImage::Format_RGB32), expected = shown;
                for (QImage* image : {&shown, &expected}) {
                    image->fill(Qt::gray);
                    QPainter painter(image);
                    painter.setRenderHint(QPainter::Antialiasing, smooth);
                    painter.setTransform(
                        stroke_glyphs::userScaleTransform(scale.user, QRectF(image->rect())));
                    const QPen strokePen = stroke_glyphs::strokePen(QColor(20, 200, 90), pen);
                    if (image == &shown)
                        stroke_glyphs::paintStrokes(painter, strokes, strokePen);
                    else
                        paintOneByOne(painter, strokes, strokePen);
                }
                EXPECT_TRUE(shown == expected);
            }
        }
    }
}

} // namespace
