/*
 * Draws a list of text lines, converting each position from twips to pixels only when painting.
 * Measuring and painting both take their font from fontFor, so a style change there affects layout
 * and drawing alike.
 */
#include "calibration_wizard/instruction_panel.h"

#include "platform/twips_colour.h"

#include <QFontMetricsF>
#include <QPainter>

namespace calibration_wizard {

namespace {
constexpr int kPanelFontPoints = 8;
} // namespace

InstructionPanel::InstructionPanel(QWidget* parent) : QWidget(parent) {
    QFont panelFont = font();
    panelFont.setPointSize(kPanelFontPoints);
    setFont(panelFont);
    // Qt fills the background before each paintEvent, which itself draws only text and erases
    // nothing.
    setAutoFillBackground(true);
}

void InstructionPanel::showLines(std::vector<PanelLine> lines) {
    lines_ = std::move(lines);
    // Only schedules the repaint: lines() already returns the new list before it is on screen.
    update();
}

QFont InstructionPanel::fontFor(TextStyle style) const {
    QFont f = font();
    f.setBold(style.bold);
    f.setUnderline(style.underline);
    return f;
}

double InstructionPanel::textWidth(const QString& text, TextStyle style) const {
    return platform::pixelsToTwips(QFontMetricsF(fontFor(style)).horizontalAdvance(text));
}

void InstructionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const PanelLine& line : lines_) {
        const QFont f = fontFor(line.style);
        painter.setFont(f);
        const double top = platform::twipsToPixels(line.y);
        // drawText places the baseline, while y is the top of the text, so the font's ascent is
        // added.
        painter.drawText(QPointF(platform::twipsToPixels(line.x), top + QFontMetricsF(f).ascent()),
                         line.text);
    }
}

} // namespace calibration_wizard
