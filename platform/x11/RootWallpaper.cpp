#include "platform/x11/RootWallpaper.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Error.h"
#include "platform/MonitorLayout.h"
#include "platform/ScreenPlacement.h"
#include "platform/x11/XcbConnection.h"
#include "platform/x11/XcbMonitors.h"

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

// How the root's pixels are laid out in a ZPixmap image.
struct PixelLayout {
    const xcb_visualtype_t* visual = nullptr;
    const xcb_format_t* format = nullptr;
    bool msbFirst = false;

    // 0x00RRGGBB in 32 bits of this machine's byte order: QImage's RGB32 rows
    // are the server's rows as they stand.
    bool matchesRgb32() const {
        return format->bits_per_pixel == 32 && visual->red_mask == 0xFF0000 &&
               visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF &&
               msbFirst == (std::endian::native == std::endian::big);
    }
    std::size_t stride(int width) const {
        const std::size_t padBytes = std::max<std::size_t>(1, format->scanline_pad / 8);
        const std::size_t bytes =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(format->bits_per_pixel / 8);
        return (bytes + padBytes - 1) / padBytes * padBytes;
    }
};

PixelLayout LayoutOf(const x11::XcbConnection& x, const xcb_screen_t* screen) {
    PixelLayout layout;
    layout.visual = VisualOf(screen);
    layout.format = PixmapFormatOf(x.setup(), screen->root_depth);
    if (!layout.visual || !layout.format)
        throw PapyraError("The X11 screen's pixel format is unknown.");
    layout.msbFirst = x.setup()->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    const int bytes = layout.format->bits_per_pixel / 8;
    if ((layout.visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
         layout.visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
        (bytes != 2 && bytes != 4))
        throw PapyraError(
            "The X11 screen's visual is not supported (only true colour, 16 or 32 "
            "bits per pixel).");
    return layout;
}

std::uint32_t Pack(std::uint32_t mask, int value) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return ((static_cast<std::uint32_t>(value) * max + 127) / 255) << shift;
}

// Converts RGB32 rows to the layout's pixels, for visuals that are not RGB32.
void PackRows(const QImage& image, const PixelLayout& layout, std::uint8_t* out,
              std::size_t stride) {
    const int bytes = layout.format->bits_per_pixel / 8;
    const xcb_visualtype_t& visual = *layout.visual;
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* row = out + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t v = Pack(visual.red_mask, qRed(in[x])) |
                                    Pack(visual.green_mask, qGreen(in[x])) |
                                    Pack(visual.blue_mask, qBlue(in[x]));
            for (int b = 0; b < bytes; ++b) {
                const int shift = 8 * (layout.msbFirst ? bytes - 1 - b : b);
                row[x * bytes + b] = static_cast<std::uint8_t>(v >> shift);
            }
        }
    }
}

// The memory of one screen image, kept from one paint to the next: fresh
// pages cost far more to touch the first time than the drawing itself (on
// virtual machines the host backs every new page), so a running program pays
// that once. A paint takes the kept memory and gives it back when done; two
// paints at once simply make a second one.
class ImageMemory {
  public:
    static std::unique_ptr<ImageMemory> Take(std::size_t bytes) {
        {
            std::lock_guard lock(sKeptMutex);
            if (sKept && sKept->mBytes == bytes) return std::move(sKept);
        }
        auto memory = std::unique_ptr<ImageMemory>(new ImageMemory);
        memory->mFd = memfd_create("papyra-wallpaper", MFD_CLOEXEC);
        if (memory->mFd < 0 || ftruncate(memory->mFd, static_cast<off_t>(bytes)) != 0)
            return nullptr;
        void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, memory->mFd, 0);
        if (data == MAP_FAILED) return nullptr;
        memory->mData = static_cast<std::uint8_t*>(data);
        memory->mBytes = bytes;
        return memory;
    }
    static void GiveBack(std::unique_ptr<ImageMemory> memory) {
        std::lock_guard lock(sKeptMutex);
        sKept = std::move(memory);
    }
    ~ImageMemory() {
        if (mData) munmap(mData, mBytes);
        if (mFd >= 0) close(mFd);
    }
    ImageMemory(const ImageMemory&) = delete;
    ImageMemory& operator=(const ImageMemory&) = delete;

    int fd() const { return mFd; }
    std::uint8_t* data() const { return mData; }

  private:
    ImageMemory() = default;
    int mFd = -1;
    std::uint8_t* mData = nullptr;
    std::size_t mBytes = 0;
    static inline std::mutex sKeptMutex;
    static inline std::unique_ptr<ImageMemory> sKept;
};

// Memory shared with a local X server (MIT-SHM 1.2, passed as a file
// descriptor): the server reads the picture from it without a copy through
// the socket. Nothing when the server is remote or lacks the extension.
class SharedImage {
  public:
    static std::unique_ptr<SharedImage> Create(xcb_connection_t* c, std::size_t bytes) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address),
                        &length) != 0 ||
            address.ss_family != AF_UNIX)
            return nullptr;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
        if (!extension || !extension->present) return nullptr;
        x11::Reply<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        if (!version || (version->major_version == 1 && version->minor_version < 2)) return nullptr;

        auto image = std::unique_ptr<SharedImage>(new SharedImage(c));
        image->mMemory = ImageMemory::Take(bytes);
        if (!image->mMemory) return nullptr;
        // xcb closes the descriptor it sends: it gets a copy of its own.
        const int sent = dup(image->mMemory->fd());
        if (sent < 0) return nullptr;
        image->mSegment = xcb_generate_id(c);
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_shm_attach_fd_checked(c, image->mSegment, sent, 1));
        if (error) {
            std::free(error);
            image->mSegment = 0;
            return nullptr;
        }
        return image;
    }
    // Called once the server has read the memory (after a sync).
    ~SharedImage() {
        if (!mSegment) return;
        xcb_shm_detach(mConnection, mSegment);
        ImageMemory::GiveBack(std::move(mMemory));
    }
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    std::uint8_t* data() const { return mMemory->data(); }
    xcb_shm_seg_t segment() const { return mSegment; }

  private:
    explicit SharedImage(xcb_connection_t* c) : mConnection(c) {}
    xcb_connection_t* mConnection;
    std::unique_ptr<ImageMemory> mMemory;
    xcb_shm_seg_t mSegment = 0;
};

// Creates the pixmap `pixmap` of the root's depth showing the picture on each
// of the screen's monitors; the caller owns it.
void MakeScreenPixmap(const x11::XcbConnection& x, const xcb_screen_t* screen, xcb_pixmap_t pixmap,
                      const QImage& picture, std::uint8_t manner, QRgb background) {
    const PixelLayout layout = LayoutOf(x, screen);
    const int width = screen->width_in_pixels, height = screen->height_in_pixels;
    const std::vector<QRect> placements =
        PlaceMonitors(QSize(width, height), x11::MonitorsOf(x, screen));
    const std::size_t stride = layout.stride(width);
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    xcb_connection_t* c = x.get();
    const std::unique_ptr<SharedImage> shared = SharedImage::Create(c, bytes);

    // The screen's pixels: drawn straight into the shared memory when it has
    // the server's layout, else drawn once and packed.
    std::vector<std::uint8_t> own;
    std::uint8_t* pixels = shared ? shared->data() : nullptr;
    if (!pixels && layout.matchesRgb32()) {
        own.resize(bytes);
        pixels = own.data();
    }
    if (pixels && layout.matchesRgb32()) {
        QImage target(pixels, width, height, static_cast<qsizetype>(stride), QImage::Format_RGB32);
        PaintMonitorImages(target, placements, picture, manner, background);
    } else {
        QImage screenImage(width, height, QImage::Format_RGB32);
        PaintMonitorImages(screenImage, placements, picture, manner, background);
        if (!pixels) {
            own.resize(bytes);
            pixels = own.data();
        }
        PackRows(screenImage, layout, pixels, stride);
    }

    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    if (shared) {
        xcb_shm_put_image(
            c, pixmap, gc, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
            0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0, 0,
            screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared->segment(), 0);
        // The server reads the memory while handling the request: wait before it goes.
        x.sync("store the wallpaper in a pixmap");
    } else {
        // Rows in bands that fit one request.
        const std::size_t maxBytes =
            static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
        const std::size_t rowsPerBand = std::max<std::size_t>(1, (maxBytes - 64) / stride);
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); y += rowsPerBand) {
            const std::size_t rows = std::min(rowsPerBand, static_cast<std::size_t>(height) - y);
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), 0,
                          static_cast<std::int16_t>(y), 0, screen->root_depth,
                          static_cast<std::uint32_t>(rows * stride), pixels + y * stride);
        }
    }
    xcb_free_gc(c, gc);
}

struct ScreenPixmap {
    xcb_screen_t* screen;
    xcb_pixmap_t pixmap;
};

// Our root pixmaps carry a number of their own near the top of their client's
// range, where the client libraries, counting up from the bottom, never come:
// a recorded number still names our pixmap only if it has that form. The
// server gives every client a mask of the same width.
std::uint32_t OwnPixmapOffset(std::uint32_t mask, std::size_t screenIndex) {
    return (mask - 0x5A - static_cast<std::uint32_t>(screenIndex)) & mask;
}

bool IsOwnPixmapNumber(const xcb_setup_t* setup, xcb_pixmap_t pixmap, std::size_t screenIndex) {
    return pixmap != XCB_NONE && (pixmap & setup->resource_id_mask) ==
                                     OwnPixmapOffset(setup->resource_id_mask, screenIndex);
}

// Whether `drawable` is a pixmap (not a window) of `screen` of the root's size
// and depth.
bool IsPixmapOfScreen(const x11::XcbConnection& x, const xcb_screen_t* screen,
                      xcb_drawable_t drawable) {
    if (drawable == XCB_NONE) return false;
    xcb_connection_t* c = x.get();
    const auto geometryCookie = xcb_get_geometry(c, drawable);
    const auto windowCookie = xcb_get_window_attributes(c, drawable);
    x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, geometryCookie, nullptr));
    x11::Reply<xcb_get_window_attributes_reply_t> window(
        xcb_get_window_attributes_reply(c, windowCookie, nullptr));
    if (!geometry || window || geometry->root != screen->root) return false;
    return geometry->width == screen->width_in_pixels &&
           geometry->height == screen->height_in_pixels && geometry->depth == screen->root_depth;
}

// What one root names before ours is published, read under the server grab.
struct RootState {
    // Pixmaps of earlier runs of ours, to free once ours is shown.
    std::vector<xcb_pixmap_t> ownOld;
    // ESETROOT_PMAP_ID names another program's pixmap, which it frees itself.
    bool keepSetroot = false;
};

RootState ReadRootState(const x11::XcbConnection& x, const xcb_screen_t* screen,
                        std::size_t screenIndex, std::initializer_list<xcb_atom_t> atoms,
                        xcb_atom_t setrootAtom) {
    RootState state;
    const xcb_setup_t* setup = x.setup();
    for (const xcb_atom_t atom : atoms) {
        const auto named = x.cardinalProperty(screen->root, atom, XCB_ATOM_PIXMAP);
        if (!named || *named == XCB_NONE) continue;
        const bool fromThisRun = (*named & ~setup->resource_id_mask) == setup->resource_id_base;
        if (IsOwnPixmapNumber(setup, *named, screenIndex)) {
            if (!fromThisRun && IsPixmapOfScreen(x, screen, *named) &&
                std::find(state.ownOld.begin(), state.ownOld.end(), *named) == state.ownOld.end())
                state.ownOld.push_back(*named);
        } else if (atom == setrootAtom && !fromThisRun) {
            state.keepSetroot = IsPixmapOfScreen(x, screen, *named);
        }
    }
    return state;
}

// Names the pixmap we published last: the one our next paint frees, and by
// which a later look can tell whether the root still shows it or another
// setter's picture.
constexpr const char* kOwnRootPixmapProperty = "_PAPYRA_ROOTPMAP_ID";

}  // namespace

QSize PrimaryMonitorSize() {
    const auto x = x11::XcbConnection::TryOpen();
    if (!x || x->screens().empty()) return {};
    const std::vector<Monitor> monitors = x11::MonitorsOf(*x, x->screens().front());
    if (monitors.empty()) return {};
    const auto primary =
        std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    return (primary != monitors.end() ? *primary : monitors.front()).geometry.size();
}

bool RootShowsOwnWallpaper() {
    x11::XcbConnection x;
    const xcb_atom_t own = x.atom(kOwnRootPixmapProperty, true);
    if (own == XCB_ATOM_NONE) return false;
    const xcb_atom_t rootAtom = x.atom("_XROOTPMAP_ID");
    for (xcb_screen_t* screen : x.screens()) {
        const auto ours = x.cardinalProperty(screen->root, own, XCB_ATOM_PIXMAP);
        if (!ours || ours != x.cardinalProperty(screen->root, rootAtom, XCB_ATOM_PIXMAP))
            return false;
    }
    return true;
}

void PaintDesktopImage(QImage& screen, const QImage& picture, std::uint8_t manner,
                       QRgb background) {
    if (manner == 3 || manner == 4) {
        PaintScaledPicture(screen, picture, manner == 4, background);
        return;
    }
    const int width = screen.width(), height = screen.height();
    QPainter painter(&screen);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const bool covers =
        !picture.isNull() &&
        (manner == 1 || manner == 2 || (picture.width() >= width && picture.height() >= height));
    if (!covers) painter.fillRect(0, 0, width, height, background);
    if (picture.isNull()) return;
    if (manner == 1) {
        for (int y = 0; y < height; y += picture.height())
            for (int x = 0; x < width; x += picture.width()) painter.drawImage(x, y, picture);
    } else if (manner == 2) {
        painter.drawImage(
            0, 0, picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
    }
}

QImage RenderDesktopImage(const QImage& picture, int width, int height, std::uint8_t manner,
                          QRgb background) {
    QImage screen(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    PaintDesktopImage(screen, picture, manner, background);
    return screen;
}

void PaintRootWallpaper(const QImage& picture, std::uint8_t manner, QRgb background) {
    x11::XcbConnection x;
    xcb_connection_t* c = x.get();
    const xcb_atom_t rootAtom = x.atom("_XROOTPMAP_ID");
    const xcb_atom_t setrootAtom = x.atom("ESETROOT_PMAP_ID");
    const xcb_atom_t ownAtom = x.atom(kOwnRootPixmapProperty);
    // Kept first: whatever this connection makes outlives it from here on, so
    // the pixmap we publish never names freed memory, even if we die at once.
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);

    std::vector<ScreenPixmap> made;
    // Frees what was never published, and lets the connection go as usual.
    auto abandon = [&] {
        for (const ScreenPixmap& p : made) xcb_free_pixmap(c, p.pixmap);
        xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_DESTROY_ALL);
        xcb_ungrab_server(c);
        xcb_flush(c);
    };
    const xcb_setup_t* setup = x.setup();
    try {
        for (xcb_screen_t* screen : x.screens()) {
            const xcb_pixmap_t pixmap =
                setup->resource_id_base | OwnPixmapOffset(setup->resource_id_mask, made.size());
            made.push_back({screen, pixmap});
            MakeScreenPixmap(x, screen, pixmap, picture, manner, background);
        }
        x.sync("store the wallpaper in a pixmap");
    } catch (...) {
        abandon();
        throw;
    }

    // The rule, found with the desktops' own programs running (the common
    // rule "free the previous pixmap when both atoms name it" fails both):
    // - caja publishes a pixmap of a kept client in both atoms, goes on
    //   drawing from it, and frees it itself through ESETROOT_PMAP_ID when it
    //   publishes its next. Freed by anyone else, caja's next draw fails with
    //   BadDrawable and caja exits.
    // - xfdesktop publishes a pixmap of its own live connection in
    //   _XROOTPMAP_ID alone, so the atoms never match again and a copy kept by
    //   that rule would never be freed.
    // So we free only pixmaps of our own making, known by their number and
    // size, and only after ours is published: at most one per screen stays in
    // the server whatever the desktop publishes. Another program's pixmap is
    // never freed here; ESETROOT_PMAP_ID keeps naming it, so that the program
    // that made it frees it as it expects to.
    // Reading the roots, publishing ours and freeing our old ones is one step
    // that no other setter can interleave with.
    xcb_grab_server(c);
    std::vector<RootState> states;
    try {
        for (std::size_t i = 0; i < made.size(); ++i)
            states.push_back(
                ReadRootState(x, made[i].screen, i, {ownAtom, rootAtom, setrootAtom}, setrootAtom));
    } catch (...) {
        abandon();
        throw;
    }
    std::vector<std::uint32_t> killed;  // one kill per client: it holds every screen's pixmap
    for (std::size_t i = 0; i < made.size(); ++i) {
        const ScreenPixmap& p = made[i];
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, p.screen->root, rootAtom, XCB_ATOM_PIXMAP, 32,
                            1, &p.pixmap);
        if (!states[i].keepSetroot)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, p.screen->root, setrootAtom,
                                XCB_ATOM_PIXMAP, 32, 1, &p.pixmap);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, p.screen->root, ownAtom, XCB_ATOM_PIXMAP, 32,
                            1, &p.pixmap);
        xcb_change_window_attributes(c, p.screen->root, XCB_CW_BACK_PIXMAP, &p.pixmap);
        xcb_clear_area(c, 0, p.screen->root, 0, 0, 0, 0);
        for (const xcb_pixmap_t old : states[i].ownOld) {
            const std::uint32_t client = old & ~setup->resource_id_mask;
            if (std::find(killed.begin(), killed.end(), client) != killed.end()) continue;
            killed.push_back(client);
            xcb_discard_reply(c, xcb_kill_client_checked(c, old).sequence);
        }
    }
    x.sync("publish the root pixmap");
    // The connection closes with the grab held: the server releases the grab
    // only once our pixmaps are kept, so the next setter never kills a client
    // that is still connected (whose pixmaps would stay kept for ever).
}

}  // namespace papyra
