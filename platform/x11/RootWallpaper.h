#pragma once

#include <QImage>
#include <cstdint>

namespace papyra {

// Paints the picture as a screen of `screen`'s size shows it, over all of it.
void PaintDesktopImage(QImage& screen, const QImage& picture, std::uint8_t manner, QRgb background);
// The picture a screen of `width` x `height` shows for `manner` (0 centred,
// 1 tiled from the top-left corner, 2 stretched, 3 zoomed, 4 fitted; any other
// value centred) on the background colour. A null picture gives the plain background.
QImage RenderDesktopImage(const QImage& picture, int width, int height, std::uint8_t manner,
                          QRgb background);

// Paints the root window of every X11 screen with `picture` placed on each of
// its monitors (PaintMonitorImages; null: the plain background colour), makes
// it the root background pixmap and publishes it in _XROOTPMAP_ID, and in
// ESETROOT_PMAP_ID unless that names another program's pixmap. The pixmap is
// kept after we exit; the one an earlier paint of ours kept is freed once the
// new one is published, and never another program's (see the rule in the
// source). All under a server grab, so that parallel paints leave exactly one
// kept pixmap. The picture goes through shared memory when the server is
// local. Throws PapyraError without an X11 display or when the server refuses.
void PaintRootWallpaper(const QImage& picture, std::uint8_t manner, QRgb background);

// The size of the first screen's primary monitor (its first monitor when none
// is primary); empty without an X11 display.
QSize PrimaryMonitorSize();

// Whether every screen's root still shows the pixmap our last paint published
// (no other setter or desktop has published one since). Throws PapyraError
// without an X11 display.
bool RootShowsOwnWallpaper();

}  // namespace papyra
