/*
 * Passes text and shapes to the virtual drawing hooks with the font, colour and pen in force at
 * the call, then moves the current position. Overloads without a colour hand foreColor_ to those
 * with one.
 */
#include "platform/printed_page.h"

namespace platform {

void PrintedPage::setPosition(double x, double y) {
    x_ = x;
    y_ = y;
}

void PrintedPage::print(const QString& text) {
    // Measured in the font it is drawn in: a 5 mm high text at y 10 leaves y at 15.
    const Size size = measure(text, font_);
    drawText(x_, y_, text, font_, foreColor_);
    x_ = 0;
    y_ += size.height;
}

void PrintedPage::line(double x1, double y1, double x2, double y2) {
    line(x1, y1, x2, y2, foreColor_);
}

void PrintedPage::line(double x1, double y1, double x2, double y2, const QColor& colour) {
    drawLine(x1, y1, x2, y2, pen(colour));
    setPosition(x2, y2);
}

void PrintedPage::lineTo(double x, double y) {
    line(x_, y_, x, y);
}

void PrintedPage::rectangle(double x1, double y1, double x2, double y2) {
    rectangle(x1, y1, x2, y2, foreColor_);
}

void PrintedPage::rectangle(double x1, double y1, double x2, double y2, const QColor& colour) {
    drawRectangle(x1, y1, x2, y2, pen(colour));
    setPosition(x2, y2);
}

void PrintedPage::newPage() {
    startNewPage();
    setPosition(0, 0);
}

bool PrintedPage::endDoc() {
    const bool ok = finishDocument();
    // The position goes back even when the document failed; font, colour and pen width carry over.
    setPosition(0, 0);
    return ok;
}

void PrintedPage::abortDoc() {
    abandonDocument();
    setPosition(0, 0);
}

} // namespace platform
