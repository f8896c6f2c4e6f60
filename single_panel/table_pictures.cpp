#include "single_panel/table_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace single_panel {

namespace {

constexpr int kSize = 32; // drawn at twice the toolbar's 16 pixels, for sharp scaling

const QColor kOutline(40, 40, 40);

void sheet(QPainter& p) {
    p.setPen(QPen(kOutline, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 18, 26));
    p.setPen(QPen(QColor(120, 120, 120), 2));
    for (int y = 9; y <= 23; y += 5)
        p.drawLine(QPointF(9, y), QPointF(19, y));
}

void arrow(QPainter& p, double fromX, double toX, double y, const QColor& colour) {
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(fromX, y), QPointF(toX, y));
    const double head = toX > fromX ? -6 : 6;
    p.drawLine(QPointF(toX, y), QPointF(toX + head, y - 6));
    p.drawLine(QPointF(toX, y), QPointF(toX + head, y + 6));
}

void draw(QPainter& p, int button) {
    switch (button) {
    case 1: // a disk
        p.setPen(QPen(kOutline, 2));
        p.setBrush(QColor(40, 70, 150));
        p.drawRect(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(9, 19, 14, 9));
        break;
    case 2: // a sheet, an arrow out
        sheet(p);
        arrow(p, 15, 29, 22, QColor(0, 140, 0));
        break;
    case 3: // a sheet, an arrow in
        sheet(p);
        arrow(p, 30, 16, 22, QColor(0, 90, 200));
        break;
    case 4: // a cross
        p.setPen(QPen(QColor(200, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
        break;
    case 5: // a printer
        p.setPen(QPen(kOutline, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 20, 14, 9));
        p.setBrush(QColor(0, 170, 0));
        p.drawEllipse(QPointF(24, 16), 1.5, 1.5);
        break;
    default:
        break;
    }
}

} // namespace

QIcon tablePicture(int button) {
    if (button < 1 || button > 5)
        return {};
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, button);
    painter.end();
    return QIcon(pixmap);
}

} // namespace single_panel
