#pragma once

#include "single_panel/seven_segment.h"

#include <QWidget>

#include <cstdint>

namespace single_panel {

// A picture box of the PC front panel that shows seven-segment strokes: its whole inner area
// maps onto its user scale whatever its size in pixels, and it keeps the last drawing until the
// next one replaces it. The pen colour is kept as a colour value (&HBBGGRR, or a system colour
// &H800000nn), because the panel tells a highlighted display by that value being other than 0.
class StrokeDisplay : public QWidget {
    Q_OBJECT
public:
    // The system window-text colour: the pen of a box that has not drawn yet.
    static constexpr std::uint32_t kWindowTextPen = 0x80000008u;

    StrokeDisplay(const QRectF& userScale, int penPixels, QWidget* parent = nullptr);

    // Clears the box and draws these strokes with the given pen colour value. The box is painted
    // again only when the drawing changes; true when it does.
    bool draw(StrokeList strokes, std::uint32_t penValue);
    // Clears the box and draws these strokes with the pen it has.
    bool draw(StrokeList strokes) { return draw(std::move(strokes), penValue_); }

    const StrokeList& strokes() const { return strokes_; }
    std::uint32_t penValue() const { return penValue_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF userScale_;
    int penPixels_;
    std::uint32_t penValue_ = kWindowTextPen;
    StrokeList strokes_;
};

} // namespace single_panel
