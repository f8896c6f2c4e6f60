#pragma once

// The thumbnail-size panel's rules as pure functions: the 4:3 rules of the two sliders, the
// panel's layout and the preview's place in millimetres, which SYS rows OK rewrites, and whether
// the thumbnails take a new size at once.

#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

namespace multi_panel {

// Width H and height V of the plot, whole millimetres (the sliders' values).
struct ThumbSize {
    int H = 0;
    int V = 0;
    bool operator==(const ThumbSize&) const = default;
};

// With "Scale 4:3" ticked, shrinks the dimension too large for 4:3 (never enlarges one): H
// from V first, then V from the new H. Numbers in double precision, rounded half to even.
ThumbSize keepThumbAspect(bool ticked, ThumbSize size);
// The operator moved the width slider to H: ticked, H is held to the largest height's 4:3 width
// and V follows it.
ThumbSize sliderHScrolled(bool ticked, ThumbSize size, int maximumV);
// The mirror for the height slider.
ThumbSize sliderVScrolled(bool ticked, ThumbSize size, int maximumH);

// The panel fitted into Picture1 (LayoutThumbSetupPanel); nullopt keeps a control's place.
struct ThumbSetupLayout {
    std::optional<QRectF> PBT;
    std::optional<QRectF> PBTB; // the preview area: its left and top stay
    std::optional<double> sliderHWidth, sliderVHeight;
    std::optional<int> maximumH, maximumV; // the sliders' maxima: the preview area rounded
    std::optional<double> pToolLeft, pToolHeight;
    std::optional<double> cmdOKTop, cmdCancelTop;
};
ThumbSetupLayout layoutThumbSetup(const QSizeF& picture1, const QRectF& pbtb, const QRectF& pbt);

// The preview PT: centred in the preview area, 0.6 up and to the left.
QRectF thumbPreview(const QSizeF& pbtb, ThumbSize size);

// What OK writes into SYS: a row's new Property, or nothing (no row, or it holds the value).
struct ThumbSizeStore {
    std::optional<QString> ThumbnailW, ThumbnailH, Scale43;
};
ThumbSizeStore thumbSizeStore(const std::optional<QString>& widthRow,
                              const std::optional<QString>& heightRow,
                              const std::optional<QString>& scaleRow, ThumbSize size, bool ticked);

// Whether the thumbnails take the stored size at once: the plot of thumbnail 0 differs by more
// than 1 mm in width or height (single precision).
bool thumbnailsTakeSize(float plotWidth, float plotHeight, float width, float height);

} // namespace multi_panel
