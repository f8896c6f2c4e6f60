/*
 * Checks how display text becomes seven-segment strokes, first as geometry and then as painted
 * pixels. Single characters are judged by the segment letters that litSegments recovers from
 * stroke coordinates. Whole lines are compared stroke by stroke with a list that expected builds
 * from glyphStrokes itself, so those tests cover placement, order and points, while the digit
 * shapes rest on the first two tests. The last test paints one readout into an image and samples
 * it at the middle of each segment.
 */
#include "platform/twips_colour.h"
#include "single_panel/seven_segment.h"
#include "stroke_glyphs/stroke_painter.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace single_panel;
using stroke_glyphs::paintStrokes;
using stroke_glyphs::strokePen;
using stroke_glyphs::userScaleTransform;

namespace {

// The segment letters a stroke list lights in the cell at (x, y0): every stroke is cut into
// pieces one segment long, and each piece is named by where it lies.
std::string litSegments(const StrokeList& strokes, double x, double y0, double l) {
    // The set drops repeated letters and keeps them sorted, so the result compares directly with a
    // literal such as "abdeg" whatever order the strokes came in.
    std::set<char> lit;
    const auto piece = [&](QPointF a, QPointF b) {
        // The midpoint is measured in segment lengths from the cell's corner. For the cell at (10,
        // 19) with l = 5, the piece from (15, 19) to (15, 24) has its midpoint at (15, 21.5),
        // which gives mx = 1 and my = 0.5 and so 'b'.
        const QPointF mid = (a + b) / 2;
        const double mx = (mid.x() - x) / l, my = (mid.y() - y0) / l;
        const auto near = [](double v, double t) { return std::abs(v - t) < 1e-9; };
        // Horizontal pieces have my at 0, 1 or 2 and upright ones at 0.5 or 1.5, so the tests on
        // my cannot claim an upright piece, and my < 1 separates the upper half from the lower.
        if (near(my, 0))
            lit.insert('a');
        else if (near(my, 1) && near(mx, 0.5))
            lit.insert('g');
        else if (near(my, 2))
            lit.insert('d');
        else if (near(mx, 1))
            lit.insert(my < 1 ? 'b' : 'c');
        else if (near(mx, 0))
            lit.insert(my < 1 ? 'f' : 'e');
    };
    const auto edge = [&](QPointF a, QPointF b) {
        // A side may span two segments: from (1, 1) to (1, 11) with l = 5 the length is 10, so n =
        // 2 and the pieces are 'f' and 'e'. Rounding keeps a tiny floating-point error from losing
        // a piece.
        const int n = int(std::lround(QLineF(a, b).length() / l));
        for (int i = 0; i < n; ++i)
            piece(a + (b - a) * i / n, a + (b - a) * (i + 1) / n);
    };
    for (const Stroke& s : strokes) {
        if (s.kind == Stroke::Kind::Line) {
            edge(s.from, s.to);
        } else if (s.kind == Stroke::Kind::Box) {
            // A box stores two opposite corners, so the other two are mixed from their
            // coordinates. The sides run left to right and top to bottom; a stroke that is neither
            // line nor box, such as a dot, lights no segment.
            const QPointF tr(s.to.x(), s.from.y()), bl(s.from.x(), s.to.y());
            edge(s.from, tr), edge(tr, s.to), edge(bl, s.to), edge(s.from, bl);
        }
    }
    return std::string(lit.begin(), lit.end());
}

// Each character is drawn in two cells that differ in origin and segment length, so a coordinate
// that does not scale or move with the cell shows up as a wrong letter.
TEST(SevenSegment, EachCharacterLightsItsSegments) {
    // The letters of each case must be in alphabetical order, because litSegments returns them
    // sorted. A blank, a minus and a letter are expected to draw nothing.
    const struct {
        char c;
        const char* lit;
    } cases[] = {{'0', "abcdef"},  {'1', "bc"},     {'2', "abdeg"},  {'3', "abcdg"},
                 {'4', "bcfg"},    {'5', "acdfg"},  {'6', "acdefg"}, {'7', "abc"},
                 {'8', "abcdefg"}, {'9', "abcdfg"}, {' ', ""},       {'-', ""},
                 {'A', ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(litSegments(glyphStrokes(QChar(c.c), 10, 19, 5), 10, 19, 5), c.lit);
        EXPECT_EQ(litSegments(glyphStrokes(QChar(c.c), 7, 1, 3), 7, 1, 3), c.lit);
    }
}

// litSegments cannot tell one long stroke from two short ones, so this test compares the strokes
// themselves, including their kind and order. For '1' at (1, 1) with length 5, the right side is
// one line at x = 6 from y = 1 to y = 11.
TEST(SevenSegment, OutlinesAndRightSideAreSingleStrokes) {
    using K = Stroke::Kind;
    EXPECT_EQ(glyphStrokes(u'1', 1, 1, 5), (StrokeList{{K::Line, {6, 1}, {6, 11}}}));
    EXPECT_EQ(glyphStrokes(u'0', 1, 1, 5), (StrokeList{{K::Box, {1, 1}, {6, 11}}}));
    EXPECT_EQ(glyphStrokes(u'6', 1, 1, 5), (StrokeList{{K::Box, {1, 6}, {6, 11}},
                                                       {K::Line, {1, 1}, {1, 6}},
                                                       {K::Line, {1, 1}, {6, 1}}}));
}

// Expected drawing of a line: a digit at its x, or a dot (c '.') at its x.
struct Mark {
    char c;
    double x;
};

// Strokes are appended in the order of the marks, and that order matters because expectSameStrokes
// compares by index. A dot has the same start and end point.
StrokeList expected(const std::vector<Mark>& marks, double y0, const DisplayGeometry& g) {
    StrokeList s;
    for (const Mark& m : marks) {
        if (m.c == '.') {
            const QPointF dot(m.x, y0 + g.dotDy);
            s.push_back({Stroke::Kind::Dot, dot, dot});
        } else {
            const StrokeList glyph = glyphStrokes(QChar(m.c), m.x, y0, g.segment);
            s.insert(s.end(), glyph.begin(), glyph.end());
        }
    }
    return s;
}

void expectSameStrokes(const StrokeList& actual, const StrokeList& want) {
    // A size mismatch leaves this helper at once, which keeps the loop from indexing past the end
    // of actual; the calling test goes on to its next case.
    ASSERT_EQ(actual.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].kind, want[i].kind);
        EXPECT_NEAR(actual[i].from.x(), want[i].from.x(), 1e-9);
        EXPECT_NEAR(actual[i].from.y(), want[i].from.y(), 1e-9);
        EXPECT_NEAR(actual[i].to.x(), want[i].to.x(), 1e-9);
        EXPECT_NEAR(actual[i].to.y(), want[i].to.y(), 1e-9);
    }
}

// One readout per case: the marks expected on the line the case is about (line 0 volts, 1
// amperes, 2 power or program line); the other lines are left empty.
TEST(SevenSegment, ReadoutLines) {
    // Digit places lie 9 units apart at x = 1, 10, 19 and 28, and a point takes no place but sits
    // 6.7 to the right of its digit, as in 10 + 6.7 = 16.7. Volts and amperes are aligned to the
    // right; power starts at the left and is filled up with zeros, so "3,5" shows as 3.500.
    const struct {
        const char* name;
        int line;
        const char* text;
        bool programRunning;
        std::vector<Mark> marks;
        const char* storedWatt = "0000";
    } cases[] = {
        {"volts 12.34",
         0,
         "12.34",
         false,
         {{'1', 1}, {'2', 10}, {'.', 16.7}, {'3', 19}, {'4', 28}}},
        {"volts 5.00 right-aligned",
         0,
         "5.00",
         false,
         {{'5', 10}, {'.', 16.7}, {'0', 19}, {'0', 28}}},
        {"empty reading", 0, "", false, {}},
        {"failed reading -1", 0, "-1", false, {{'1', 28}}},
        {"a minus takes no place", 0, "-1.5", false, {{'1', 10}, {'.', 16.7}, {'5', 19}}},
        {"a letter takes no place", 0, "1V", false, {{'1', 28}}},
        {"amperes 10.000 in whole units", 1, "10.000", false, {{'1', 19}, {'0', 28}}},
        {"amperes 1.234 fills the line",
         1,
         "1.234",
         false,
         {{'1', 1}, {'.', 7.7}, {'2', 10}, {'3', 19}, {'4', 28}}},
        {"no power", 2, "0000", false, {{'0', 1}, {'0', 10}, {'0', 19}, {'0', 28}}, "0000"},
        {"whole power", 2, "0120", false, {{'0', 1}, {'1', 10}, {'2', 19}, {'0', 28}}, "0120"},
        {"power cut to five characters",
         2,
         "15.22756",
         false,
         {{'1', 1}, {'5', 10}, {'.', 16.7}, {'2', 19}, {'2', 28}, {'0', 37}},
         "15.22"},
        {"comma power",
         2,
         "3,5",
         false,
         {{'3', 1}, {'.', 7.7}, {'5', 10}, {'0', 19}, {'0', 28}},
         "3,5"},
        {"program line while a program runs",
         2,
         "15.22756",
         true,
         {{'1', 1}, {'2', 10}, {'3', 19}},
         "15.22756"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The power text starts as "0000", so a volts or amperes case has a known power line
        // behind it; the assignment below then overwrites the one text under test.
        ReadoutTexts in{"", "", "0000", c.programRunning, c.programRunning ? "123" : ""};
        (c.line == 0 ? in.readVolt : c.line == 1 ? in.readCurr : in.readWatt) = c.text;
        const Readout out = readoutStrokes(in);
        // The power text is cut and stored back; a program line leaves it untouched.
        EXPECT_EQ(out.readWatt, QString(c.line != 2        ? "0000"
                                        : c.programRunning ? c.text
                                                           : c.storedWatt));
        StrokeList want = expected(c.marks, kReadoutLineY0[c.line], kReadoutGeometry);
        if (c.line != 2) { // the power line behind it draws its four zeros at y0 = 37
            // The zeros are appended after the tested line's own strokes because the comparison is
            // by index and the power line comes last. The remaining empty line adds no strokes.
            const StrokeList zeros =
                expected({{'0', 1}, {'0', 10}, {'0', 19}, {'0', 28}}, 37, kReadoutGeometry);
            want.insert(want.end(), zeros.begin(), zeros.end());
        }
        expectSameStrokes(out.strokes, want);
    }
}

// This display has three places at x = 1, 7 and 13, with a point 4.3 after its digit and a comma
// drawn as a point. Decimals that do not fit are rounded away: "10.05" becomes 10.1, and "100.0"
// loses its point as well.
TEST(SevenSegment, SetValueDisplay) {
    const struct {
        const char* text;
        std::vector<Mark> marks;
    } cases[] = {
        {"12.3", {{'1', 1}, {'2', 7}, {'.', 11.3}, {'3', 13}}},
        {"5.0", {{'5', 7}, {'.', 11.3}, {'0', 13}}},
        {"1.25", {{'1', 1}, {'.', 5.3}, {'2', 7}, {'5', 13}}},
        {"1,25", {{'1', 1}, {'.', 5.3}, {'2', 7}, {'5', 13}}},
        // More digits than places: decimals give way so the leading digits stay in the box.
        {"10.00", {{'1', 1}, {'0', 7}, {'.', 11.3}, {'0', 13}}},
        {"10.05", {{'1', 1}, {'0', 7}, {'.', 11.3}, {'1', 13}}},
        {"100.0", {{'1', 1}, {'0', 7}, {'0', 13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectSameStrokes(setValueStrokes(c.text),
                          expected(c.marks, kSetValueLineY0, kSetValueGeometry));
    }
}

// Paints the readout of 12.34 V as the window does and checks that pixels are lit exactly where
// the segments of each digit and the point should be.
TEST(SevenSegmentPainter, ReadoutOf12_34LightsItsSegments) {
    const int pixelsPerUnit = 10;
    QImage image(int(kReadoutScale.width()) * pixelsPerUnit,
                 int(kReadoutScale.height()) * pixelsPerUnit, QImage::Format_RGB32);
    const QColor background = platform::colourFromValue(kDisplayBackground);
    // A new QImage has undefined pixels, and lit compares against exactly this colour, so the fill
    // has to come before any painting.
    image.fill(background);
    {
        // The inner scope destroys the painter, which ends painting before the image is saved and
        // read.
        QPainter painter(&image);
        painter.setTransform(userScaleTransform(kReadoutScale, QRectF(image.rect())));
        const Readout r = readoutStrokes({"12.34", "", "", false, ""});
        paintStrokes(painter, r.strokes, strokePen(Qt::black, kReadoutPenPixels));
    }
    // The saved picture has no part in the verdict: the results of both calls are ignored, and lit
    // reads the image in memory.
    const QString dir = QCoreApplication::applicationDirPath() + "/artifacts";
    QDir().mkpath(dir);
    image.save(dir + "/readout_12_34.png");

    // Lit when any pixel within one pixel of the user point differs from the background.
    const auto lit = [&](double ux, double uy) {
        // The point at x = 16.7 becomes pixel 167, and the pixels 166 to 168 are looked at in each
        // direction.
        const int px = int(std::lround(ux * pixelsPerUnit));
        const int py = int(std::lround(uy * pixelsPerUnit));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(px + dx, py + dy) != background)
                    return true;
        return false;
    };
    // These are written out instead of being taken from kReadoutGeometry, so a change of the
    // geometry shows up here.
    const double y0 = 1, l = 5;
    const struct {
        double x;
        const char* on;
    } digits[] = {{1, "bc"}, {10, "abdeg"}, {19, "abcdg"}, {28, "bcfg"}};
    for (const auto& d : digits) {
        // Midpoints are sampled because the ends of a segment touch its neighbours, which would
        // light a dark segment's corner. For the '1' at x = 1, 'b' is sampled at (6, 3.5) and must
        // be lit, 'a' at (3.5, 1) and must be dark.
        const struct {
            char seg;
            double ux, uy;
        } mids[] = {{'a', d.x + l / 2, y0},       {'b', d.x + l, y0 + l / 2},
                    {'c', d.x + l, y0 + 1.5 * l}, {'d', d.x + l / 2, y0 + 2 * l},
                    {'e', d.x, y0 + 1.5 * l},     {'f', d.x, y0 + l / 2},
                    {'g', d.x + l / 2, y0 + l}};
        for (const auto& m : mids) {
            SCOPED_TRACE(std::string("digit at x ") + std::to_string(d.x) + " segment " + m.seg);
            // Comparing two booleans checks the dark segments as strictly as the lit ones.
            EXPECT_EQ(lit(m.ux, m.uy), std::string(d.on).find(m.seg) != std::string::npos);
        }
    }
    EXPECT_TRUE(lit(16.7, 11));    // the point
    EXPECT_FALSE(lit(7.7, 11));    // no point after the first digit
    EXPECT_FALSE(lit(17, 19 + 5)); // the empty ampere line
}

} // namespace
