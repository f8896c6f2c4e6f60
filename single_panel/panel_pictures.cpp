#include "single_panel/panel_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace single_panel {

namespace {

constexpr QSize kSwitchSize{38, 24};     // px; fits the switch picture box
constexpr QSize kLockSize{18, 20};       // px; fits the lock picture box
const QColor kHighlightRing(0x80, 0, 0); // &H80, the panel's highlight colour
const QColor kLampOn(0x20, 0xe0, 0x30);
const QColor kLampOff(0x1c, 0x3a, 0x20);

QImage blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A push button with a round lamp; the lamp is lit while the output is on, and a ring in the
// highlight colour marks the button under the pointer.
QImage switchPicture(bool on, bool hovered) {
    QImage image = blank(kSwitchSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(QPointF(0, 0), QSizeF(kSwitchSize)).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient face(body.topLeft(), body.bottomLeft());
    face.setColorAt(0, QColor(0xe8, 0xe8, 0xe8));
    face.setColorAt(1, QColor(0x90, 0x90, 0x90));
    p.setBrush(face);
    p.setPen(QPen(hovered ? kHighlightRing : QColor(0x40, 0x40, 0x40), hovered ? 2.5 : 1.2));
    p.drawRoundedRect(body, 5, 5);

    const QPointF centre = body.center();
    const qreal radius = body.height() * 0.3;
    QRadialGradient glow(centre, radius * 1.6);
    glow.setColorAt(0, on ? kLampOn.lighter(150) : kLampOff);
    glow.setColorAt(1, on ? kLampOn : kLampOff.darker(130));
    p.setBrush(glow);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawEllipse(centre, radius, radius);
    return image;
}

// A padlock: the shackle closed while remote mode holds the supply's keys, lifted open
// otherwise.
QImage lockPicture(bool locked) {
    QImage image = blank(kLockSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(2, 9, 14, 10);
    QPainterPath shackle;
    const qreal lift = locked ? 0 : 3;
    const qreal left = 5, right = 13;
    // Open, the left leg stands clear of the body.
    shackle.moveTo(left, locked ? body.top() : body.top() - lift - 1);
    shackle.lineTo(left, 5 - lift);
    shackle.arcTo(QRectF(left, 1 - lift, right - left, 8), 180, -180);
    shackle.lineTo(right, body.top());
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);
    p.setPen(QPen(QColor(0x60, 0x48, 0x10), 1));
    p.setBrush(locked ? QColor(0xd8, 0xa8, 0x30) : QColor(0xc8, 0xc8, 0xc8));
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(body.center().x(), body.center().y() - 1), 1.6, 1.6);
    p.drawRect(QRectF(body.center().x() - 0.7, body.center().y(), 1.4, 3));
    return image;
}

} // namespace

QImage panelPicture(PictureItem item) {
    static const std::array<QImage, 6> pictures = {
        switchPicture(true, false), switchPicture(false, false), switchPicture(true, true),
        switchPicture(false, true), lockPicture(true),           lockPicture(false),
    };
    const int index = static_cast<int>(item) - static_cast<int>(PictureItem::OutputOn);
    if (index < 0 || index >= int(pictures.size()))
        return QImage();
    return pictures[static_cast<std::size_t>(index)];
}

} // namespace single_panel
