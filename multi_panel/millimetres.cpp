/*
 * Converts both ways between millimetres and pixels, rounding only on the way to whole pixels.
 */
#include "multi_panel/millimetres.h"

#include "platform/number_text.h"

namespace multi_panel {

double mmToPixels(double mm) {
    return mm * kPixelsPerMm;
}

double pixelsToMm(double pixels) {
    return pixels / kPixelsPerMm;
}

int mmToPixelsRounded(double mm) {
    return platform::roundHalfEvenInt(mmToPixels(mm));
}

QRect pixelRect(const QRectF& mm) {
    // Width rounds apart from left: 3 mm at 3 mm gives 11 + 11 = 22 pixels, though 6 mm alone
    // rounds to 23.
    return QRect(mmToPixelsRounded(mm.left()), mmToPixelsRounded(mm.top()),
                 mmToPixelsRounded(mm.width()), mmToPixelsRounded(mm.height()));
}

QRectF mmRect(const QRect& pixels) {
    return QRectF(pixelsToMm(pixels.left()), pixelsToMm(pixels.top()), pixelsToMm(pixels.width()),
                  pixelsToMm(pixels.height()));
}

} // namespace multi_panel
