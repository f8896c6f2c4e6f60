#pragma once

#include "stroke_glyphs/strokes.h"

#include <QRectF>
#include <QWidget>

#include <cstdint>

namespace stroke_glyphs {

// The grey of the boxes seven-segment characters are drawn on (&HBBGGRR).
inline constexpr std::uint32_t kStrokeDisplayBackground = 0x808080;

// A picture box that shows seven-segment strokes: its whole inner area maps onto its user scale
// whatever its size in pixels, and it keeps the last drawing until the next one replaces it. The
// pen colour is kept as a colour value (&HBBGGRR, or a system colour &H800000nn), because the
// front panel tells a highlighted display by that value being other than 0.
class StrokeDisplay : public QWidget {
    Q_OBJECT
public:
    // The system window-text colour: the pen of a box that has not drawn yet.
    static constexpr std::uint32_t kWindowTextPen = 0x80000008u;

    StrokeDisplay(const QRectF& userScale, int penPixels, QWidget* parent = nullptr);

    // Clears the box and draws these strokes with the given pen colour value. The box is painted
    // again only when the drawing changes (or the scale or pen width did since the last one);
    // true when it is.
    bool draw(StrokeList strokes, std::uint32_t penValue);
    // Clears the box and draws these strokes with the pen it has.
    bool draw(StrokeList strokes) { return draw(std::move(strokes), penValue_); }

    // The user scale and the pen width of drawings from now on; what is shown stays until the
    // next drawing.
    void setUserScale(const QRectF& userScale) {
        scaleChanged_ = scaleChanged_ || userScale != userScale_;
        userScale_ = userScale;
    }
    void setPenPixels(int penPixels) {
        scaleChanged_ = scaleChanged_ || penPixels != penPixels_;
        penPixels_ = penPixels;
    }

    const StrokeList& strokes() const { return strokes_; }
    std::uint32_t penValue() const { return penValue_; }
    const QRectF& userScale() const { return userScale_; }
    int penPixels() const { return penPixels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF userScale_;
    int penPixels_;
    std::uint32_t penValue_ = kWindowTextPen;
    StrokeList strokes_;
    bool scaleChanged_ = false; // the scale or pen width changed since the last drawing
};

} // namespace stroke_glyphs
