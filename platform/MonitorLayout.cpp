#include "platform/MonitorLayout.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "platform/x11/RootWallpaper.h"

namespace papyra {

std::vector<QRect> PlaceMonitors(QSize screen, const std::vector<Monitor>& monitors) {
    const QRect whole(QPoint(0, 0), screen);
    std::vector<QRect> placed;
    std::optional<QRect> primary;
    for (const Monitor& monitor : monitors) {
        const QRect r = monitor.geometry.intersected(whole);
        if (r.isEmpty()) continue;
        if (monitor.primary && !primary) primary = r;
        if (std::find(placed.begin(), placed.end(), r) == placed.end()) placed.push_back(r);
    }
    if (primary) {
        const auto it = std::find(placed.begin(), placed.end(), *primary);
        std::rotate(it, it + 1, placed.end());
    }
    if (placed.empty()) placed.push_back(whole);
    return placed;
}

namespace {

// A view of part of an RGB32 image: painting it paints the image.
QImage ViewOf(QImage& image, const QRect& r) {
    return QImage(image.scanLine(r.top()) + static_cast<qsizetype>(r.left()) * 4, r.width(),
                  r.height(), image.bytesPerLine(), QImage::Format_RGB32);
}

}  // namespace

void PaintMonitorImages(QImage& screen, const std::vector<QRect>& placements, const QImage& picture,
                        std::uint8_t manner, QRgb background) {
    const QRect whole = screen.rect();
    // Only what lies on the screen is painted: no monitor costs more memory
    // than the screen.
    std::vector<QRect> clipped;
    for (const QRect& r : placements)
        if (const QRect visible = r.intersected(whole); !visible.isEmpty())
            clipped.push_back(visible);
    if (clipped.size() == 1 && clipped.front() == whole) {
        PaintDesktopImage(screen, picture, manner, background);
        return;
    }
    QRegion uncovered(whole);
    bool disjoint = true;
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        uncovered -= clipped[i];
        for (std::size_t j = 0; j < i; ++j)
            disjoint = disjoint && !clipped[i].intersects(clipped[j]);
    }
    {
        QPainter painter(&screen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : uncovered) painter.fillRect(r, background);
    }

    // Each size is composed once when no monitor overlaps another: in place
    // on the first monitor of that size, whose rows the others copy.
    // Overlapping monitors are painted in order, each from a picture of its
    // own size (the last one kept for a next monitor of that size).
    if (disjoint && screen.format() == QImage::Format_RGB32) {
        std::map<std::pair<int, int>, QRect> paintedAt;
        for (const QRect& r : clipped) {
            const auto source = paintedAt.find({r.width(), r.height()});
            if (source == paintedAt.end()) {
                QImage view = ViewOf(screen, r);
                PaintDesktopImage(view, picture, manner, background);
                paintedAt.emplace(std::pair{r.width(), r.height()}, r);
                continue;
            }
            const QPoint from = source->second.topLeft();
            const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(
                    screen.scanLine(r.top() + y) + static_cast<qsizetype>(r.left()) * 4,
                    screen.constScanLine(from.y() + y) + static_cast<qsizetype>(from.x()) * 4,
                    bytes);
        }
        return;
    }
    QImage composed;
    QPainter painter(&screen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : clipped) {
        if (composed.size() != r.size())
            composed = RenderDesktopImage(picture, r.width(), r.height(), manner, background);
        painter.drawImage(r.topLeft(), composed);
    }
}

}  // namespace papyra
