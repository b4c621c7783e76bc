/*
 * Switches the display mode of the first X screen through RandR. FindPrimary picks the output and
 * CRTC to change: the primary output, else the first connected one with a CRTC. SetX11DisplayMode
 * then runs in a fixed order. It checks the RandR version, finds a mode of the requested size,
 * grows the screen if the CRTC would not fit, sets the CRTC, and finally shrinks the screen when
 * only one CRTC is active. Every query carries the config timestamp of the single resources reply
 * read at the start.
 */
#include "platform/x11/DisplayMode.h"

#include <xcb/randr.h>

#include <algorithm>
#include <vector>

#include "platform/x11/XcbConnection.h"

namespace papyra {

namespace {

using x11::Reply;

// The output to change and the CRTC driving it; a crtc of XCB_NONE means no usable output was
// found.
struct PrimaryCrtc {
    xcb_randr_output_t output = XCB_NONE;
    xcb_randr_crtc_t crtc = XCB_NONE;
};

// The primary output is tried first, then every output in the server's order. The first one that
// is connected and already has a CRTC wins, so a connected but disabled output is skipped. An
// empty result tells the caller there is nothing to switch.
PrimaryCrtc FindPrimary(xcb_connection_t* c, xcb_window_t root,
                        const xcb_randr_get_screen_resources_current_reply_t* resources) {
    Reply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));
    std::vector<xcb_randr_output_t> candidates;
    if (primary && primary->output != XCB_NONE) candidates.push_back(primary->output);
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources);
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources);
    candidates.insert(candidates.end(), outputs, outputs + count);
    for (const xcb_randr_output_t output : candidates) {
        Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, output, resources->config_timestamp), nullptr));
        if (info && info->crtc != XCB_NONE && info->connection == XCB_RANDR_CONNECTION_CONNECTED)
            return {output, info->crtc};
    }
    return {};
}

}  // namespace

DisplayModeResult SetX11DisplayMode(int width, int height) {
    const auto x = x11::XcbConnection::TryOpen();
    if (!x || x->screens().empty()) return DisplayModeResult::NoDisplay;
    xcb_connection_t* c = x->get();
    // Only the first screen is handled, whatever screen the connection defaults to.
    const xcb_screen_t* screen = x->screens().front();
    // A server without RandR 1.3 cannot switch modes: the user is told, as for a refused mode.
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 3), nullptr));
    // A missing reply also counts as Refused, not NoDisplay.
    if (!version || (version->major_version == 1 && version->minor_version < 3))
        return DisplayModeResult::Refused;
    // The current resources are read without asking the server to probe outputs again. Their
    // config_timestamp ties every later query and the final set to this one view of the
    // configuration.
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, screen->root), nullptr));
    if (!resources) return DisplayModeResult::NoDisplay;
    // The primary output's position and rotation are kept below, so the CRTC must be the one
    // already showing it.
    const PrimaryCrtc primary = FindPrimary(c, screen->root, resources.get());
    if (primary.crtc == XCB_NONE) return DisplayModeResult::NoDisplay;

    Reply<xcb_randr_get_output_info_reply_t> output(xcb_randr_get_output_info_reply(
        c, xcb_randr_get_output_info(c, primary.output, resources->config_timestamp), nullptr));
    Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
        c, xcb_randr_get_crtc_info(c, primary.crtc, resources->config_timestamp), nullptr));
    if (!output || !crtc) return DisplayModeResult::NoDisplay;

    // A mode of the output with exactly the requested size, in the output's order of preference.
    const xcb_randr_mode_info_t* modeInfos =
        xcb_randr_get_screen_resources_current_modes(resources.get());
    const int modeInfoCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
    const xcb_randr_mode_t* outputModes = xcb_randr_get_output_info_modes(output.get());
    const int outputModeCount = xcb_randr_get_output_info_modes_length(output.get());
    xcb_randr_mode_t mode = XCB_NONE;
    // The outer loop follows the output's own mode list, which sets the preference, and stops once
    // a mode is found. The inner loop looks up that mode's size in the screen's mode table. With
    // two 1920x1080 modes at different rates, the one the output lists first is chosen.
    for (int i = 0; i < outputModeCount && mode == XCB_NONE; ++i)
        for (int j = 0; j < modeInfoCount; ++j)
            if (modeInfos[j].id == outputModes[i] && modeInfos[j].width == width &&
                modeInfos[j].height == height)
                mode = outputModes[i];
    if (mode == XCB_NONE) return DisplayModeResult::Refused;

    // Grow the screen first when the new mode does not fit it.
    const int needWidth = crtc->x + width;
    // needWidth and needHeight measure from the CRTC's offset. A CRTC at x=1920 switched to 1280
    // wide needs a screen at least 3200 pixels wide.
    const int needHeight = crtc->y + height;
    if (needWidth > screen->width_in_pixels || needHeight > screen->height_in_pixels) {
        // Each axis only grows here, so the other outputs' areas stay on the screen.
        const int newWidth = std::max<int>(needWidth, screen->width_in_pixels);
        const int newHeight = std::max<int>(needHeight, screen->height_in_pixels);
        // The physical size is scaled with the pixels to keep the reported density. A 1920-pixel,
        // 508 mm screen grown to 2560 pixels reports 508 * 2560 / 1920 = 677 mm.
        const auto mmWidth = static_cast<std::uint32_t>(
            static_cast<double>(screen->width_in_millimeters) * newWidth / screen->width_in_pixels);
        const auto mmHeight =
            static_cast<std::uint32_t>(static_cast<double>(screen->height_in_millimeters) *
                                       newHeight / screen->height_in_pixels);
        // The checked request waits for the server's answer, so a refused size stops here before
        // the CRTC is touched.
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_randr_set_screen_size_checked(
                                     c, screen->root, static_cast<std::uint16_t>(newWidth),
                                     static_cast<std::uint16_t>(newHeight), mmWidth, mmHeight));
        if (error) {
            std::free(error);
            return DisplayModeResult::Refused;
        }
    }
    // The CRTC keeps the outputs it already drives, so a mirrored pair switches together.
    const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(crtc.get());
    const int outputCount = xcb_randr_get_crtc_info_outputs_length(crtc.get());
    // The current time is the request's own timestamp. The resources' config timestamp lets the
    // server refuse the change if the configuration moved since it was read.
    Reply<xcb_randr_set_crtc_config_reply_t> result(xcb_randr_set_crtc_config_reply(
        c,
        xcb_randr_set_crtc_config(c, primary.crtc, XCB_CURRENT_TIME, resources->config_timestamp,
                                  crtc->x, crtc->y, mode, crtc->rotation,
                                  static_cast<std::uint32_t>(outputCount), outputs),
        nullptr));
    if (!result || result->status != XCB_RANDR_SET_CONFIG_SUCCESS)
        return DisplayModeResult::Refused;
    // With one active output the screen follows the new mode's size when it shrinks.
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const int crtcCount = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
    // Counts the CRTCs that have a mode. A CRTC with no mode is off.
    int active = 0;
    for (int i = 0; i < crtcCount; ++i) {
        Reply<xcb_randr_get_crtc_info_reply_t> info(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtcs[i], resources->config_timestamp), nullptr));
        active += info && info->mode != XCB_NONE ? 1 : 0;
    }
    // The screen is shrunk only when a single CRTC is lit, because with several the rest of the
    // screen may belong to another output.
    if (active == 1 &&
        (needWidth < screen->width_in_pixels || needHeight < screen->height_in_pixels)) {
        // The millimetres follow the same proportional scaling as when growing.
        const auto mmWidth =
            static_cast<std::uint32_t>(static_cast<double>(screen->width_in_millimeters) *
                                       needWidth / screen->width_in_pixels);
        const auto mmHeight =
            static_cast<std::uint32_t>(static_cast<double>(screen->height_in_millimeters) *
                                       needHeight / screen->height_in_pixels);
        // A refused shrink is dropped, since the mode itself has already changed.
        std::free(
            xcb_request_check(c, xcb_randr_set_screen_size_checked(
                                     c, screen->root, static_cast<std::uint16_t>(needWidth),
                                     static_cast<std::uint16_t>(needHeight), mmWidth, mmHeight)));
    }
    return DisplayModeResult::Changed;
}

}  // namespace papyra
