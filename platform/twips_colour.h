#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

// Window geometry in twips and colour values in the &HBBGGRR form that the programs' layouts and
// drawing rules are written in.
class QWidget;

namespace platform {

// 1440 twips an inch; Qt's logical pixels are 96 an inch, so 15 twips make one pixel.
inline constexpr int kTwipsPerPixel = 15;

double twipsToPixels(double twips);
double pixelsToTwips(double pixels);
// Whole pixels for widget geometry: rounded, halves to the even neighbour.
int twipsToPixelsRounded(double twips);
// A control's place given in twips, in whole pixels (each of left, top, width and height
// rounded on its own).
QRect twipsToPixelRect(const QRectF& twips);

// A colour value: &HBBGGRR (red in the low byte), or, with the top bit set (&H800000nn), the
// system colour number nn (5 window background, 8 window text, 15 button face, ...), which takes
// the matching colour of the application's palette.
QColor colourFromValue(std::uint32_t value);
// The &HBBGGRR value of a colour (its alpha is ignored).
std::uint32_t colourValue(const QColor& colour);

// The colour a control draws its text in: a box's text, a label's caption.
void setTextColour(QWidget* control, const QColor& colour);

// Reads a colour value written as "&H00FF00&" (hexadecimal, "&" at the end optional, letters in
// either case) or as a decimal number ("32768"). nullopt for any other text.
std::optional<std::uint32_t> parseColourValue(const QString& text);
// The colour of such a text; nullopt when it is no colour value.
std::optional<QColor> colourFromText(const QString& text);

} // namespace platform
