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
        const QRect& r = monitor.geometry;
        if (r.isEmpty() || !r.intersects(whole)) continue;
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
    if (placements.size() == 1 && placements.front() == whole) {
        PaintDesktopImage(screen, picture, manner, background);
        return;
    }
    QRegion uncovered(whole);
    bool disjoint = true;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        uncovered -= placements[i];
        for (std::size_t j = 0; j < i; ++j)
            disjoint = disjoint && !placements[i].intersects(placements[j]);
    }
    {
        QPainter painter(&screen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : uncovered) painter.fillRect(r, background);
    }

    // Each size is composed once: in place on the first monitor of that size
    // when it lies wholly on the screen and no monitor overlaps another (the
    // others then copy its pixels), else into a picture of its own.
    const bool inPlace = disjoint && screen.format() == QImage::Format_RGB32;
    std::map<std::pair<int, int>, QRect> paintedAt;
    std::map<std::pair<int, int>, QImage> composed;
    for (const QRect& r : placements) {
        const std::pair<int, int> size{r.width(), r.height()};
        const QRect visible = r.intersected(whole);
        if (inPlace) {
            const auto source = paintedAt.find(size);
            if (source == paintedAt.end() && visible == r) {
                QImage view = ViewOf(screen, r);
                PaintDesktopImage(view, picture, manner, background);
                paintedAt.emplace(size, r);
                continue;
            }
            if (source != paintedAt.end()) {
                const QPoint from = source->second.topLeft() + (visible.topLeft() - r.topLeft());
                const std::size_t bytes = static_cast<std::size_t>(visible.width()) * 4;
                for (int y = 0; y < visible.height(); ++y)
                    std::memcpy(
                        screen.scanLine(visible.top() + y) +
                            static_cast<qsizetype>(visible.left()) * 4,
                        screen.constScanLine(from.y() + y) + static_cast<qsizetype>(from.x()) * 4,
                        bytes);
                continue;
            }
        }
        auto it = composed.find(size);
        if (it == composed.end())
            it = composed
                     .emplace(size, RenderDesktopImage(picture, r.width(), r.height(), manner,
                                                       background))
                     .first;
        QPainter painter(&screen);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(visible.topLeft(), it->second, visible.translated(-r.topLeft()));
    }
}

}  // namespace papyra
