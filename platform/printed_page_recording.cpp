/*
 * Appends one PageOperation per drawing call to a single list, in call order. Page breaks and
 * document ends are entries too, so several documents follow one another until clear().
 */
#include "platform/printed_page_recording.h"

namespace platform {

namespace {
constexpr double kMillimetresPerPoint = 25.4 / 72.0;
}

RecordingPage::RecordingPage(double portraitWidth, double portraitHeight)
    : portraitWidth_(portraitWidth), portraitHeight_(portraitHeight) {}

double RecordingPage::width() const {
    // Landscape swaps the two portrait sides: the default 203.2 by 266.7 page becomes 266.7 wide.
    // A turn is not itself recorded.
    return landscape_ ? portraitHeight_ : portraitWidth_;
}

double RecordingPage::height() const {
    return landscape_ ? portraitWidth_ : portraitHeight_;
}

PrintedPage::Size RecordingPage::measure(const QString& text, const PageFont& font) const {
    const double em = font.size * kMillimetresPerPoint;
    // Four characters at 10 points: em is 3.53 mm, so 7.06 mm wide and 4.23 mm high. Empty text
    // has no width but keeps its height. QString counts UTF-16 units, so a surrogate pair counts
    // twice.
    return {0.5 * em * double(text.size()), 1.2 * em};
}

void RecordingPage::drawText(double x, double y, const QString& text, const PageFont& font,
                             const QColor& colour) {
    ops_.push_back({.kind = PageOperation::Kind::Text,
                    .x1 = x,
                    .y1 = y,
                    .text = text,
                    .font = font,
                    .colour = colour});
}

PageOperation RecordingPage::shape(PageOperation::Kind kind, double x1, double y1, double x2,
                                   double y2, const Pen& pen) {
    // Coordinates stay in the order given, without sorting corners.
    return {.kind = kind,
            .x1 = x1,
            .y1 = y1,
            .x2 = x2,
            .y2 = y2,
            .colour = pen.colour,
            .penWidth = pen.width};
}

void RecordingPage::drawLine(double x1, double y1, double x2, double y2, const Pen& pen) {
    ops_.push_back(shape(PageOperation::Kind::Line, x1, y1, x2, y2, pen));
}

void RecordingPage::drawRectangle(double x1, double y1, double x2, double y2, const Pen& pen) {
    ops_.push_back(shape(PageOperation::Kind::Rectangle, x1, y1, x2, y2, pen));
}

void RecordingPage::startNewPage() {
    ops_.push_back({.kind = PageOperation::Kind::NewPage});
}

bool RecordingPage::finishDocument() {
    ops_.push_back({.kind = PageOperation::Kind::EndDoc});
    return true;
}

void RecordingPage::abandonDocument() {
    // Operations recorded before the abort stay in the list.
    ops_.push_back({.kind = PageOperation::Kind::Abort});
}

} // namespace platform
