/*
 * Works out the sizes, places and stored texts behind choosing a thumbnail's width and height,
 * from arguments alone and with no state kept. The three 4:3 functions return a size in whole
 * millimetres, untouched when `ticked` is false. layoutThumbSetup rounds the preview area into the
 * maxima of the two sliders; thumbPreview and thumbSizeStore take a size to show and to save.
 */
#include "multi_panel/thumb_size.h"

#include "platform/number_text.h"

#include <cmath>

namespace multi_panel {

namespace {

// Panel layout, mm.
constexpr QPointF kPbtPlace{3, 2};
constexpr QSizeF kPbtTakes{7, 5};        // Picture1's size less these
constexpr QSizeF kPbtbTakes{27, 10};     // the preview area: Picture1 less its place and these
constexpr double kPToolFromRight = 18.5; // PTool's left: PBT's width less this
constexpr double kCmdOKFromBottom = 12;
constexpr double kCmdCancelAbove = 8;
constexpr double kPreviewNudge = 0.6;

} // namespace

ThumbSize keepThumbAspect(bool ticked, ThumbSize s) {
    if (!ticked)
        return s;
    // 100 x 60 gives 75 > 60, so H becomes 80. 80 x 90 passes here and has V cut to 60 by the
    // second test, which must see the new H.
    if (s.H * 3.0 / 4 > s.V)
        s.H = platform::roundHalfEvenInt(s.V * 4.0 / 3);
    if (s.V * 4.0 / 3 > s.H)
        s.V = platform::roundHalfEvenInt(s.H * 3.0 / 4);
    return s;
}

ThumbSize sliderHScrolled(bool ticked, ThumbSize s, int maximumV) {
    if (!ticked)
        return s;
    // With maximumV 50 and H 100, 75 > 50 holds H at 67, and V then follows as 50.25 rounded to
    // 50.
    if (s.H * 3.0 / 4 > maximumV)
        s.H = platform::roundHalfEvenInt(maximumV * 4.0 / 3);
    s.V = platform::roundHalfEvenInt(s.H * 3.0 / 4);
    return s;
}

ThumbSize sliderVScrolled(bool ticked, ThumbSize s, int maximumH) {
    if (!ticked)
        return s;
    if (s.V * 4.0 / 3 > maximumH)
        s.V = platform::roundHalfEvenInt(maximumH * 3.0 / 4);
    s.H = platform::roundHalfEvenInt(s.V * 4.0 / 3);
    return s;
}

ThumbSetupLayout layoutThumbSetup(const QSizeF& picture1, const QRectF& pbtb, const QRectF& pbt) {
    ThumbSetupLayout l;
    if (picture1.width() > kPbtTakes.width() && picture1.height() > kPbtTakes.height())
        l.PBT = QRectF(kPbtPlace, picture1 - kPbtTakes);
    QRectF area = pbtb;
    // Without room for a positive size the area keeps its old one, and the slider lengths and
    // maxima below come from that.
    if (picture1.width() - pbtb.left() > kPbtbTakes.width() &&
        picture1.height() - pbtb.top() > kPbtbTakes.height()) {
        area.setSize({picture1.width() - pbtb.left() - kPbtbTakes.width(),
                      picture1.height() - pbtb.top() - kPbtbTakes.height()});
        l.PBTB = area;
    }
    l.sliderHWidth = area.width();
    l.sliderVHeight = area.height();
    l.maximumH = platform::roundHalfEvenInt(area.width());
    l.maximumV = platform::roundHalfEvenInt(area.height());
    // The buttons follow the new panel size, or the present one when PBT was not refitted.
    const QRectF panel = l.PBT.value_or(pbt);
    l.pToolLeft = panel.width() - kPToolFromRight;
    l.pToolHeight = panel.height();
    l.cmdOKTop = panel.height() - kCmdOKFromBottom;
    l.cmdCancelTop = *l.cmdOKTop - kCmdCancelAbove;
    return l;
}

QRectF thumbPreview(const QSizeF& pbtb, ThumbSize s) {
    return QRectF((pbtb.width() - s.H) / 2 - kPreviewNudge,
                  (pbtb.height() - s.V) / 2 - kPreviewNudge, s.H, s.V);
}

ThumbSizeStore thumbSizeStore(const std::optional<QString>& widthRow,
                              const std::optional<QString>& heightRow,
                              const std::optional<QString>& scaleRow, ThumbSize s, bool ticked) {
    ThumbSizeStore store;
    // Compared as numbers, so a row that merely spells the same number differently is not
    // rewritten; the scale row is compared as text.
    if (widthRow && platform::leadingNumber(*widthRow) != s.H)
        store.ThumbnailW = QString::number(s.H);
    if (heightRow && platform::leadingNumber(*heightRow) != s.V)
        store.ThumbnailH = QString::number(s.V);
    const QString scale = ticked ? QStringLiteral("Y") : QStringLiteral("N");
    if (scaleRow && *scaleRow != scale)
        store.Scale43 = scale;
    return store;
}

bool thumbnailsTakeSize(float plotWidth, float plotHeight, float width, float height) {
    // A difference of exactly 1 does not count.
    return std::abs(plotWidth - width) > 1.0f || std::abs(plotHeight - height) > 1.0f;
}

} // namespace multi_panel
