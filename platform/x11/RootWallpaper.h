#pragma once

#include <QImage>
#include <cstdint>

namespace papyra {

// The picture a screen of `width` x `height` shows for `manner` (0 centred,
// 1 tiled from the top-left corner, 2 stretched; any other value centred) on
// the background colour. A null picture gives the plain background.
QImage RenderDesktopImage(const QImage& picture, int width, int height, std::uint8_t manner,
                          QRgb background);

// Paints the root window of every X11 screen with `picture` (null: the plain
// background colour), makes it the root background pixmap and publishes it in
// _XROOTPMAP_ID and ESETROOT_PMAP_ID, as desktop setters do. Throws PapyraError
// without an X11 display.
void PaintRootWallpaper(const QImage& picture, std::uint8_t manner, QRgb background);

}  // namespace papyra
