// desktop_probe: what the X server shows and keeps, for the scripts that run
// the desktops' own programs.
//   pixel X Y                       the screen's colour there, as RRGGBB
//   count-unlike RRGGBB X Y W H     pixels of the rectangle more than a little off that colour
//   pixmap-bytes                    the bytes of every client's pixmaps (X-Resource)
//   desktop-window                  the desktop window's class; fails when there is none
//   toggle-icons                    hides or shows the desktop icons; prints what it did
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/x11/DesktopWindow.h"

namespace {

struct Reply {
    void* data;
    ~Reply() { std::free(data); }
};

int Usage() {
    std::fputs(
        "usage: desktop_probe pixel X Y | count-unlike RRGGBB X Y W H | pixmap-bytes | "
        "desktop-window | toggle-icons\n",
        stderr);
    return 2;
}

// The screen's pixels of a rectangle as 0xRRGGBB, from the root window with
// everything shown over it.
std::vector<std::uint32_t> Pixels(xcb_connection_t* c, const xcb_screen_t* screen, int x, int y,
                                  int w, int h) {
    auto* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w),
                      static_cast<std::uint16_t>(h), ~0u),
        nullptr);
    if (!reply) return {};
    const Reply owner{reply};
    // The scripts' servers are 24 bits deep, 32 bits per pixel.
    const int length = xcb_get_image_data_length(reply);
    if (length < w * h * 4) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::memcpy(pixels.data(), xcb_get_image_data(reply), pixels.size() * 4);
    for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 24 || d < -24) return false;
    }
    return true;
}

std::uint64_t PixmapBytes(xcb_connection_t* c) {
    auto* clients = xcb_res_query_clients_reply(c, xcb_res_query_clients(c), nullptr);
    if (!clients) return 0;
    const Reply owner{clients};
    std::uint64_t total = 0;
    for (auto it = xcb_res_query_clients_clients_iterator(clients); it.rem;
         xcb_res_client_next(&it)) {
        auto* bytes = xcb_res_query_client_pixmap_bytes_reply(
            c, xcb_res_query_client_pixmap_bytes(c, it.data->resource_base), nullptr);
        if (!bytes) continue;
        total += bytes->bytes | (static_cast<std::uint64_t>(bytes->bytes_overflow) << 32);
        std::free(bytes);
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "toggle-icons") {
        const auto result = papyra::ToggleX11DesktopWindow();
        std::puts(result == papyra::DesktopWindowToggle::Hidden  ? "hidden"
                  : result == papyra::DesktopWindowToggle::Shown ? "shown"
                                                                 : "not found");
        return result == papyra::DesktopWindowToggle::NotFound ? 1 : 0;
    }
    if (command == "desktop-window") {
        const std::string name = papyra::X11DesktopWindowClass();
        if (!name.empty()) std::puts(name.c_str());
        return name.empty() ? 1 : 0;
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("desktop_probe: no X server\n", stderr);
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    int status = 0;
    if (command == "pixel" && argc == 4) {
        const auto pixels = Pixels(c, screen, std::atoi(argv[2]), std::atoi(argv[3]), 1, 1);
        if (pixels.empty())
            status = 1;
        else
            std::printf("%06X\n", pixels[0]);
    } else if (command == "count-unlike" && argc == 7) {
        const std::uint32_t colour = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16));
        const auto pixels = Pixels(c, screen, std::atoi(argv[3]), std::atoi(argv[4]),
                                   std::atoi(argv[5]), std::atoi(argv[6]));
        std::size_t unlike = 0;
        for (const std::uint32_t p : pixels) unlike += !Near(p, colour);
        if (pixels.empty()) status = 1;
        std::printf("%zu\n", unlike);
    } else if (command == "pixmap-bytes" && argc == 2) {
        std::printf("%llu\n", static_cast<unsigned long long>(PixmapBytes(c)));
    } else {
        status = Usage();
    }
    xcb_disconnect(c);
    return status;
}
