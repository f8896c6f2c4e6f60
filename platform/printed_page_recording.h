#pragma once

#include "platform/printed_page.h"

#include <vector>

namespace platform {

// A page that draws nothing and keeps the list of operations, for tests of print routines.
// Texts are measured by a fixed rule so that tests can compute positions: every character is
// half the font size wide and a line is 1.2 times the font size high (points of 25.4 / 72 mm).
class RecordingPage : public PrintedPage {
public:
    // Printable area in portrait orientation, millimetres (default: letter paper less 1/4 inch
    // margins).
    explicit RecordingPage(double portraitWidth = 203.2, double portraitHeight = 266.7);

    double width() const override;
    double height() const override;
    void setLandscape(bool landscape) override { landscape_ = landscape; }
    bool landscape() const { return landscape_; }

    const std::vector<PageOperation>& operations() const { return ops_; }
    void clear() { ops_.clear(); }

protected:
    Size measure(const QString& text, const PageFont& font) const override;
    void drawText(double x, double y, const QString& text, const PageFont& font,
                  const QColor& colour) override;
    void drawLine(double x1, double y1, double x2, double y2, const Pen& pen) override;
    void drawRectangle(double x1, double y1, double x2, double y2, const Pen& pen) override;
    void startNewPage() override;
    bool finishDocument() override;
    void abandonDocument() override;

private:
    static PageOperation shape(PageOperation::Kind kind, double x1, double y1, double x2, double y2,
                               const Pen& pen);

    double portraitWidth_;  // mm
    double portraitHeight_; // mm
    bool landscape_ = false;
    std::vector<PageOperation> ops_;
};

} // namespace platform
