#include "platform/twips_colour.h"

#include "platform/number_text.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

double twipsToPixels(double twips) {
    return twips / kTwipsPerPixel;
}

double pixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

int twipsToPixelsRounded(double twips) {
    return roundToInt32(twipsToPixels(twips));
}

QRect twipsToPixelRect(const QRectF& twips) {
    return QRect(twipsToPixelsRounded(twips.left()), twipsToPixelsRounded(twips.top()),
                 twipsToPixelsRounded(twips.width()), twipsToPixelsRounded(twips.height()));
}

void setTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, colour);       // a box's text
    palette.setColor(QPalette::WindowText, colour); // a label's caption
    control->setPalette(palette);
}

namespace {

constexpr std::uint32_t kSystemColourBit = 0x80000000u;

// System colour numbers (the low byte of &H800000nn) and the palette role that plays the same
// part in a Qt window.
QPalette::ColorRole systemColourRole(std::uint32_t index) {
    static constexpr std::pair<std::uint32_t, QPalette::ColorRole> kRoles[] = {
        {1, QPalette::Window},           // desktop
        {2, QPalette::Highlight},        // active caption
        {4, QPalette::Window},           // menu bar
        {5, QPalette::Base},             // window background
        {6, QPalette::Shadow},           // window frame
        {7, QPalette::WindowText},       // menu text
        {8, QPalette::Text},             // window text
        {9, QPalette::HighlightedText},  // caption text
        {12, QPalette::Dark},            // MDI background
        {13, QPalette::Highlight},       // selected item
        {14, QPalette::HighlightedText}, // selected item text
        {15, QPalette::Button},          // button face
        {16, QPalette::Mid},             // button shadow
        {17, QPalette::PlaceholderText}, // grey text
        {18, QPalette::ButtonText},      // button text
        {20, QPalette::Light},           // button highlight
        {21, QPalette::Dark},            // dark shadow
        {22, QPalette::Midlight},        // light edge
        {23, QPalette::ToolTipText},     // tooltip text
        {24, QPalette::ToolTipBase},     // tooltip background
    };
    for (const auto& [number, role] : kRoles) {
        if (number == index)
            return role;
    }
    return QPalette::Window;
}

bool isDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isDecimalDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// toUInt would also take "0x" prefixes, signs and blanks; only plain digits are a value here.
template <typename Pred> bool allOf(const QString& text, Pred pred) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), pred);
}

} // namespace

QColor colourFromValue(std::uint32_t value) {
    if (value & kSystemColourBit)
        return QGuiApplication::palette().color(systemColourRole(value & 0xFFu));
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

std::uint32_t colourValue(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) |
           (std::uint32_t(rgb.blue()) << 16);
}

std::optional<std::uint32_t> parseColourValue(const QString& text) {
    QString t = text.trimmed();
    bool ok = false;
    std::uint32_t value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(u'&'))
            t.chop(1);
        if (t.size() <= 8 && allOf(t, isHexDigit))
            value = t.toUInt(&ok, 16);
    } else if (allOf(t, isDecimalDigit)) {
        value = t.toUInt(&ok, 10);
    }
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QColor> colourFromText(const QString& text) {
    const auto value = parseColourValue(text);
    if (!value)
        return std::nullopt;
    return colourFromValue(*value);
}

} // namespace platform
