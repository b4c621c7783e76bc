#include "hubmain/seekwell/ResultIcons.h"

#include <QPainter>
#include <QPixmap>

namespace papyra {

namespace {

QIcon Draw(int icon) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor kFill[3] = {QColor(0xB0, 0xB0, 0xB0), QColor(0x3A, 0x6E, 0xC8),
                                    QColor(0xE0, 0x8A, 0x1E)};
    const int kind = icon / 2;
    // A sheet with a folded corner, coloured by the image kind.
    const QPointF sheet[] = {{2, 1}, {10, 1}, {14, 5}, {14, 15}, {2, 15}};
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(kFill[kind]);
    p.drawPolygon(sheet, 5);
    p.setPen(QPen(Qt::white, 1.6));
    if (kind == 0) {
        p.drawLine(QPointF(5, 6), QPointF(11, 12));
        p.drawLine(QPointF(11, 6), QPointF(5, 12));
    } else {
        p.drawLine(QPointF(4, 12), QPointF(7, 8));  // a small landscape
        p.drawLine(QPointF(7, 8), QPointF(9, 10));
        p.drawLine(QPointF(9, 10), QPointF(12, 6));
    }
    if (icon % 2 == 1) {
        // In the library: a green tick in a disc at the lower right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1E, 0x9E, 0x3A));
        p.drawEllipse(QRectF(8, 8, 8, 8));
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(9.8, 12), QPointF(11.5, 13.8));
        p.drawLine(QPointF(11.5, 13.8), QPointF(14.3, 10));
    }
    return QIcon(pixmap);
}

}  // namespace

std::array<QIcon, 6> MakeResultIcons() {
    std::array<QIcon, 6> icons;
    for (int i = 0; i < 6; ++i) icons[static_cast<std::size_t>(i)] = Draw(i);
    return icons;
}

}  // namespace papyra
