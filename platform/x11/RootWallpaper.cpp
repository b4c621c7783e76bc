#include "platform/x11/RootWallpaper.h"

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Error.h"
#include "platform/x11/XcbConnection.h"

namespace papyra {

namespace {

const xcb_visualtype_t* VisualOf(const xcb_screen_t* screen) {
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem;
         xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
             xcb_visualtype_next(&visual))
            if (visual.data->visual_id == screen->root_visual) return visual.data;
    }
    return nullptr;
}

const xcb_format_t* PixmapFormatOf(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format))
        if (format.data->depth == depth) return format.data;
    return nullptr;
}

std::uint32_t Pack(std::uint32_t mask, int value) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return ((static_cast<std::uint32_t>(value) * max + 127) / 255) << shift;
}

// The screen picture as ZPixmap data for the root visual.
std::vector<std::uint8_t> ZPixmapData(const QImage& image, const xcb_setup_t* setup,
                                      const xcb_visualtype_t& visual, const xcb_format_t& format,
                                      std::size_t& stride) {
    const int bytes = format.bits_per_pixel / 8;
    if ((visual._class != XCB_VISUAL_CLASS_TRUE_COLOR &&
         visual._class != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
        (bytes != 2 && bytes != 4))
        throw PapyraError(
            "The X11 screen's visual is not supported (only true colour, 16 or 32 "
            "bits per pixel).");
    const std::size_t padBytes = format.scanline_pad / 8;
    stride = (static_cast<std::size_t>(image.width()) * bytes + padBytes - 1) / padBytes * padBytes;
    std::vector<std::uint8_t> data(stride * static_cast<std::size_t>(image.height()));
    const bool msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = data.data() + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t v = Pack(visual.red_mask, qRed(in[x])) |
                                    Pack(visual.green_mask, qGreen(in[x])) |
                                    Pack(visual.blue_mask, qBlue(in[x]));
            for (int b = 0; b < bytes; ++b) {
                const int shift = 8 * (msbFirst ? bytes - 1 - b : b);
                out[x * bytes + b] = static_cast<std::uint8_t>(v >> shift);
            }
        }
    }
    return data;
}

// Creates a pixmap of the root's depth holding `image`; the caller owns it.
xcb_pixmap_t UploadPixmap(const x11::XcbConnection& x, const xcb_screen_t* screen,
                          const QImage& image) {
    const xcb_visualtype_t* visual = VisualOf(screen);
    const xcb_format_t* format = PixmapFormatOf(x.setup(), screen->root_depth);
    if (!visual || !format) throw PapyraError("The X11 screen's pixel format is unknown.");
    std::size_t stride = 0;
    const std::vector<std::uint8_t> data = ZPixmapData(image, x.setup(), *visual, *format, stride);

    xcb_connection_t* c = x.get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root,
                      static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // Send the rows in bands that fit one request.
    const std::size_t maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
    const std::size_t rowsPerBand = std::max<std::size_t>(1, (maxBytes - 64) / stride);
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height()); y += rowsPerBand) {
        const std::size_t rows =
            std::min(rowsPerBand, static_cast<std::size_t>(image.height()) - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(rows),
                      0, static_cast<std::int16_t>(y), 0, screen->root_depth,
                      static_cast<std::uint32_t>(rows * stride), data.data() + y * stride);
    }
    xcb_free_gc(c, gc);
    return pixmap;
}

}  // namespace

QImage RenderDesktopImage(const QImage& picture, int width, int height, std::uint8_t manner,
                          QRgb background) {
    QImage screen(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    screen.fill(background);
    if (picture.isNull()) return screen;
    QPainter painter(&screen);
    if (manner == 1) {
        for (int y = 0; y < height; y += picture.height())
            for (int x = 0; x < width; x += picture.width()) painter.drawImage(x, y, picture);
    } else if (manner == 2) {
        painter.drawImage(
            0, 0, picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
    }
    return screen;
}

void PaintRootWallpaper(const QImage& picture, std::uint8_t manner, QRgb background) {
    x11::XcbConnection x;
    xcb_connection_t* c = x.get();
    const xcb_atom_t rootAtom = x.atom("_XROOTPMAP_ID");
    const xcb_atom_t setrootAtom = x.atom("ESETROOT_PMAP_ID");
    for (xcb_screen_t* screen : x.screens()) {
        const QImage image = RenderDesktopImage(picture, screen->width_in_pixels,
                                                screen->height_in_pixels, manner, background);
        const xcb_pixmap_t pixmap = UploadPixmap(x, screen, image);
        x.sync("store the wallpaper in a pixmap");

        // Release the previous setter's pixmap, but only when both properties
        // name it: then a one-shot setter made it, not a running program.
        const auto oldRoot = x.cardinalProperty(screen->root, rootAtom, XCB_ATOM_PIXMAP);
        const auto oldSetroot = x.cardinalProperty(screen->root, setrootAtom, XCB_ATOM_PIXMAP);
        if (oldRoot && oldSetroot && *oldRoot == *oldSetroot && *oldRoot != XCB_NONE)
            // Its owner may be gone already: that error is harmless.
            std::free(xcb_request_check(c, xcb_kill_client_checked(c, *oldRoot)));
        for (const xcb_atom_t property : {rootAtom, setrootAtom})
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, property, XCB_ATOM_PIXMAP,
                                32, 1, &pixmap);
        xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
        xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
        x.sync("publish the root pixmap");
    }
    // Our pixmaps must outlive this connection.
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    x.sync("keep the root pixmap");
}

}  // namespace papyra
