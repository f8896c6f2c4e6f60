#pragma once

#include "stroke_glyphs/strokes.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

namespace single_panel {

// The panel's drawings are stroke lists of the shared seven-segment glyphs.
using stroke_glyphs::Stroke;
using stroke_glyphs::StrokeList;

// Where the digits of one display stand, in its user units.
struct DisplayGeometry {
    double segment; // L: a digit cell is L wide and 2L high
    double pitch;   // advance of x after a digit or a blank
    double firstX;  // x of the first character place of a line
    double dotDx;   // decimal point relative to (x, y0), x being the next digit's place
    double dotDy;
};

// The readout `PD`: three lines (volts, amperes, power or program line) of four places.
inline constexpr DisplayGeometry kReadoutGeometry{5, 9, 1, -2.3, 10};
inline constexpr double kReadoutLineY0[3] = {1, 19, 37};
// The set-value displays `LcdPSetVC`: one line of three places.
inline constexpr DisplayGeometry kSetValueGeometry{3, 6, 1, -1.7, 6};
inline constexpr double kSetValueLineY0 = 1;

// Display boxes inside the front-panel area `LCD`, twips, with the user scale each maps onto.
inline constexpr QRectF kReadoutBox{120, 120, 1455, 1965};
inline constexpr QRectF kReadoutScale{0, 0, 34, 50};
inline constexpr QRectF kSetValueBox[2] = {{3090, 300, 640, 300}, {3090, 720, 640, 300}};
inline constexpr QRectF kSetValueScale{0, 0, 18, 8};

// Colours (&HBBGGRR) and pen widths (device pixels) of the displays.
inline constexpr std::uint32_t kDisplayBackground = 0x808080;
inline constexpr std::uint32_t kSetValueHighlightPen = 0x80;
inline constexpr std::uint32_t kSetValuePlainPen = 0x0;
inline constexpr int kReadoutPenPixels = 3;
inline constexpr int kSetValuePenPixels = 2;

// Strokes of one front-panel character in the cell L wide and 2L high at (x, y0); blanks and
// characters without a glyph give none.
StrokeList glyphStrokes(QChar c, double x, double y0, double segment);

// Strokes of a text drawn as one line from the first character place at height y0. Digits and
// blanks take a place; "." and "," draw the dot before the next place and take none.
StrokeList lineStrokes(QStringView text, double y0, const DisplayGeometry& g);

// A reading prepared for its readout line: right-aligned so that five characters with a point
// fill four places; a longer text is shown in whole units in four places.
QString readingLineText(const QString& reading);

// The power text cut to its first five characters; the window keeps this cut text.
QString cutPowerText(const QString& readWatt);
// The cut power text as drawn: four digits with leading zeros when it is whole, else three
// decimals. No blanks are added; a longer result runs past the box's right edge.
QString powerLineText(const QString& cutWatt);

// What the readout shows, from the window state it draws.
struct ReadoutTexts {
    QString readVolt;       // MainFrmState::ReadVolt
    QString readCurr;       // MainFrmState::ReadCurr
    QString readWatt;       // MainFrmState::ReadWatt
    bool intProgramRunning; // MainFrm::IntProgramRunning: line 3 shows the panel's third line
    QString panelLine3;     // MainFrm::PanelLine3
};
struct Readout {
    StrokeList strokes;
    QString readWatt; // the power text to store back (cut while the power line is shown)
};
Readout readoutStrokes(const ReadoutTexts& texts);

// A set value preceded by blanks up to four characters. A value with more digits than the
// three places (10.00 A, 100.0 V) loses decimals so that its leading digits stay in the box.
QString setValueLineText(const QString& setText);
StrokeList setValueStrokes(const QString& setText);

} // namespace single_panel
