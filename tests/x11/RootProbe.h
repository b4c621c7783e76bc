/*
 * Reads back what the X server displays for tests, and writes input pictures for the program under
 * test. RootProbe opens its own xcb connection to the display named by the environment and keeps
 * the first screen. It reads pixels with GetImage in Z-pixmap format and copies them into RGB32
 * images. It follows root-window properties such as _XROOTPMAP_ID to the pixmap they name, and
 * uses GetGeometry to tell whether a drawable still exists. WritePicture builds a 24-bit Bitmap
 * from a colour function and saves it through SavePictureAsBitmap.
 */
#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/ImageFile.h"

namespace papyra {

// A client of its own that reads back what the X server shows: the root
// window, the pixmaps its properties name (24-bit depth, 32 bits per pixel).
class RootProbe {
  public:
    // mScreen is the first screen the setup lists, so root, width and height all describe that
    // screen. The members that query the server assume the connection opened, which connected()
    // reports.
    RootProbe() : mConnection(xcb_connect(nullptr, nullptr)) {
        mScreen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
    }
    ~RootProbe() { xcb_disconnect(mConnection); }
    RootProbe(const RootProbe&) = delete;
    RootProbe& operator=(const RootProbe&) = delete;

    bool connected() const { return !xcb_connection_has_error(mConnection); }
    xcb_connection_t* get() const { return mConnection; }
    xcb_window_t root() const { return mScreen->root; }
    int width() const { return mScreen->width_in_pixels; }
    int height() const { return mScreen->height_in_pixels; }

    // Reads a single 1x1 region through read. It yields nullopt only when the server sends no
    // reply to GetImage.
    std::optional<QRgb> pixel(xcb_drawable_t drawable, int x, int y) const {
        const QImage image = read(drawable, x, y, 1, 1);
        if (image.isNull()) return std::nullopt;
        return image.pixel(0, 0);
    }

    // The pixels the root window shows (windows on it included), or with
    // `published` those of the pixmap _XROOTPMAP_ID names.
    QImage rootImage(bool published = false) const {
        xcb_drawable_t drawable = root();
        if (published) {
            const auto pixmap = pixmapProperty("_XROOTPMAP_ID");
            if (!pixmap) return {};
            drawable = *pixmap;
        }
        return read(drawable, 0, 0, width(), height());
    }

    // The atom is interned with only_if_exists set, so a name nobody has created gives atom 0 and
    // an immediate nullopt. Otherwise one 32-bit unit of the property is fetched, and it is
    // accepted only when its type is PIXMAP and its value is exactly 4 bytes long.
    std::optional<std::uint32_t> pixmapProperty(const char* name) const {
        auto* atomReply = xcb_intern_atom_reply(
            mConnection,
            xcb_intern_atom(mConnection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = atomReply ? atomReply->atom : 0;
        std::free(atomReply);
        if (!atom) return std::nullopt;
        auto* reply = xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, root(), atom, XCB_ATOM_PIXMAP, 0, 1),
            nullptr);
        std::optional<std::uint32_t> value;
        if (reply && reply->type == XCB_ATOM_PIXMAP && xcb_get_property_value_length(reply) == 4)
            value = *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

    // GetGeometry gets an error instead of a reply for an id that names no drawable, so a null
    // reply means the drawable is gone.
    bool drawableExists(xcb_drawable_t drawable) const {
        auto* reply =
            xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, drawable), nullptr);
        const bool exists = reply != nullptr;
        std::free(reply);
        return exists;
    }

  private:
    // Each source row is taken as exactly w*4 bytes, with no padding. For w=3, row 1 starts at
    // byte 12. The plane mask ~0u requests all planes, and the coordinates and size are narrowed
    // to 16 bits.
    QImage read(xcb_drawable_t drawable, int x, int y, int w, int h) const {
        auto* reply = xcb_get_image_reply(
            mConnection,
            xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable,
                          static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
            nullptr);
        if (!reply) return {};
        QImage image(w, h, QImage::Format_RGB32);
        const auto* data = xcb_get_image_data(reply);
        for (int row = 0; row < h; ++row)
            std::memcpy(image.scanLine(row), data + static_cast<std::size_t>(row) * w * 4,
                        static_cast<std::size_t>(w) * 4);
        std::free(reply);
        return image;
    }

    xcb_connection_t* mConnection;
    xcb_screen_t* mScreen = nullptr;
};

// Writes a 24-bit bitmap of the given size whose pixel (x, y) is colourAt(x, y).
inline void WritePicture(const std::string& path, int width, int height,
                         const std::function<QRgb(int, int)>& colourAt) {
    // Each pixel is stored as blue, green, red bytes starting at 3*x in its row, so x=2 starts at
    // byte 6.
    Bitmap picture(width, height, PixelFormat::Bpp24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = colourAt(x, y);
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(qBlue(c));
            p[1] = static_cast<std::uint8_t>(qGreen(c));
            p[2] = static_cast<std::uint8_t>(qRed(c));
        }
    SavePictureAsBitmap(picture, path);
}

}  // namespace papyra
