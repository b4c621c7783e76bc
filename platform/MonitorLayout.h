#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

namespace papyra {

// One monitor of an X screen: its name (the RandR monitor's or output's), its
// rectangle in root-window coordinates and whether it is the primary one.
struct Monitor {
    std::string name;
    QRect geometry;
    bool primary = false;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The rectangles that each get a picture of their own on a screen of
// `screen`'s size, in painting order: each monitor's part on the screen
// (monitors with no area there are left out), mirrored monitors (the same
// rectangle) once, and the primary monitor last, so that where monitors
// overlap it shows its own picture whole. No monitor left: the whole screen.
std::vector<QRect> PlaceMonitors(QSize screen, const std::vector<Monitor>& monitors);

// Paints `screen` as a desktop of these monitor rectangles (clipped to the
// screen) shows the picture: each rectangle gets what a screen of its size
// shows (PaintDesktopImage), later ones over earlier ones, everything outside
// them the background colour. Each distinct size is composed once and copied
// to the other monitors of that size when no two monitors overlap.
void PaintMonitorImages(QImage& screen, const std::vector<QRect>& placements, const QImage& picture,
                        std::uint8_t manner, QRgb background);

}  // namespace papyra
