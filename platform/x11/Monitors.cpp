/*
 * Lists the monitors of an X11 screen and watches them for changes. MonitorsOf tries the RandR 1.5
 * monitor list first, then the active CRTCs (RandR 1.3 and up), and last the whole root as one
 * primary monitor named "screen", so it never returns an empty list. ListMonitors opens a
 * connection for a single read. MonitorWatcher keeps its own connection and selects root structure
 * and RandR events. It treats each burst of events only as a trigger: a single-shot timer re-reads
 * the whole layout and calls back only when it differs from the last one seen.
 */
#include "platform/x11/Monitors.h"

#include <xcb/randr.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "platform/x11/XcbMonitors.h"

namespace papyra {

namespace x11 {

namespace {

// Gives an empty string when the server sends no reply, so a failed lookup leaves the monitor
// unnamed rather than failing the listing.
std::string AtomName(xcb_connection_t* c, xcb_atom_t atom) {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply) return {};
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

// The RandR version the server offers, 0 without the extension.
int RandrVersion(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_randr_id);
    if (!extension || !extension->present) return 0;
    // Asking for 1.5 makes the server answer with the highest version it supports up to that.
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version) return 0;
    // Encodes major.minor as one number, so 1.5 gives 105 and 1.3 gives 103; callers compare
    // against these to pick a query the server has.
    return static_cast<int>(version->major_version * 100 + version->minor_version);
}

std::vector<Monitor> MonitorsOfRandr(xcb_connection_t* c, xcb_window_t root) {
    std::vector<Monitor> monitors;
    Reply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!reply) return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        monitors.push_back(
            {AtomName(c, m->name), QRect(m->x, m->y, m->width, m->height), m->primary != 0});
    }
    return monitors;
}

std::vector<Monitor> MonitorsOfCrtcs(xcb_connection_t* c, xcb_window_t root) {
    std::vector<Monitor> monitors;
    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr));
    if (!resources) return monitors;
    Reply<xcb_randr_get_output_primary_reply_t> primary(
        xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));
    // Each CRTC and output query passes this timestamp, so all of them refer to the same
    // configuration as the resource list.
    const xcb_timestamp_t timestamp = resources->config_timestamp;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtcs[i], timestamp), nullptr));
        // A CRTC with no mode or a zero size drives nothing and is skipped.
        if (!crtc || crtc->mode == XCB_NONE || crtc->width == 0 || crtc->height == 0) continue;
        // Named after its index until an output name replaces it; the third CRTC starts as
        // "crtc2".
        Monitor monitor{"crtc" + std::to_string(i),
                        QRect(crtc->x, crtc->y, crtc->width, crtc->height), false};
        const xcb_randr_output_t* outputs = xcb_randr_get_crtc_info_outputs(crtc.get());
        const int outputCount = xcb_randr_get_crtc_info_outputs_length(crtc.get());
        // The CRTC is primary if any of its outputs is the primary output. Without a primary reply
        // it stays false.
        for (int o = 0; o < outputCount; ++o)
            if (primary && outputs[o] == primary->output) monitor.primary = true;
        if (outputCount > 0) {
            Reply<xcb_randr_get_output_info_reply_t> output(xcb_randr_get_output_info_reply(
                c, xcb_randr_get_output_info(c, outputs[0], timestamp), nullptr));
            // Only the first output names the CRTC. If that query fails, the "crtcN" name stays.
            if (output)
                monitor.name.assign(
                    reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get())),
                    static_cast<std::size_t>(xcb_randr_get_output_info_name_length(output.get())));
        }
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

}  // namespace

std::vector<Monitor> RandrMonitors(const XcbConnection& x, const xcb_screen_t* screen) {
    if (RandrVersion(x.get()) < 105) return {};
    return MonitorsOfRandr(x.get(), screen->root);
}

std::vector<Monitor> CrtcMonitors(const XcbConnection& x, const xcb_screen_t* screen) {
    if (RandrVersion(x.get()) < 103) return {};
    return MonitorsOfCrtcs(x.get(), screen->root);
}

std::vector<Monitor> MonitorsOf(const XcbConnection& x, const xcb_screen_t* screen) {
    xcb_connection_t* c = x.get();
    const int version = RandrVersion(c);
    std::vector<Monitor> monitors;
    if (version >= 105) monitors = MonitorsOfRandr(c, screen->root);
    // Also falls through when RandR 1.5 reports no monitors at all, not only when the version is
    // too old.
    if (monitors.empty() && version >= 103) monitors = MonitorsOfCrtcs(c, screen->root);
    if (monitors.empty())
        monitors.push_back(
            {"screen", QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels), true});
    return monitors;
}

}  // namespace x11

ScreenMonitors ListMonitors() {
    x11::XcbConnection x;
    const xcb_screen_t* screen = x.screens().front();
    return {QSize(screen->width_in_pixels, screen->height_in_pixels), x11::MonitorsOf(x, screen)};
}

struct MonitorWatcher::Impl {
    std::function<void()> changed;
    std::unique_ptr<x11::XcbConnection> x;
    xcb_screen_t* screen = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer settle;
    ScreenMonitors last;

    ScreenMonitors current() const {
        // The root's size as it is now, not as the connection's setup said.
        QSize size(screen->width_in_pixels, screen->height_in_pixels);
        // If the geometry query fails, the size from the setup is kept.
        x11::Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(x->get(), xcb_get_geometry(x->get(), screen->root), nullptr));
        if (geometry) size = QSize(geometry->width, geometry->height);
        return {size, x11::MonitorsOf(*x, screen)};
    }

    // Events only count: what changed is read afresh once they settle.
    // Replies read events into xcb's queue, where the socket shows nothing:
    // `queuedOnly` collects those.
    void readEvents(bool queuedOnly = false) {
        bool any = false;
        while (xcb_generic_event_t* event = queuedOnly ? xcb_poll_for_queued_event(x->get())
                                                       : xcb_poll_for_event(x->get())) {
            any = true;
            std::free(event);
        }
        if (xcb_connection_has_error(x->get())) {
            // The server is gone: nothing more will come.
            notifier->setEnabled(false);
            settle.stop();
            return;
        }
        // Restarting the single-shot timer on every burst delays the check until 150 ms pass with
        // no events.
        if (any) settle.start();
    }

    void check() {
        // The layout is read before draining: its replies can queue events the socket never
        // signals. Draining them may restart the timer, which then costs only a re-read that finds
        // no change.
        ScreenMonitors now = current();
        readEvents(true);
        // A layout equal to the last one seen, such as after a change that was undone, gives no
        // call.
        if (now == last) return;
        last = std::move(now);
        if (changed) changed();
    }
};

MonitorWatcher::MonitorWatcher(std::function<void()> changed) : mImpl(std::make_unique<Impl>()) {
    Impl& d = *mImpl;
    d.changed = std::move(changed);
    d.x = x11::XcbConnection::TryOpen();
    // Without a display the watcher sets up nothing, so it never calls back.
    if (!d.x) return;
    xcb_connection_t* c = d.x->get();
    d.screen = d.x->screens().front();
    // A layout change by xrandr reconfigures the root even when only RandR
    // monitors change, which the server announces with no RandR event.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, d.screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_randr_id);
    if (extension && extension->present) {
        x11::Reply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        // The version query must come first so the server knows which RandR version this client
        // speaks; its reply is otherwise unused.
        xcb_randr_select_input(c, d.screen->root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    }
    // Flushing sends the event selections before the baseline is read. A change after that point
    // then produces an event instead of being missed.
    xcb_flush(c);
    d.last = d.current();
    d.settle.setSingleShot(true);
    d.settle.setInterval(150);
    // The lambdas hold a reference to Impl. Impl stays at one address inside its unique_ptr and
    // owns both the timer and the notifier, so neither can fire after it is gone.
    QObject::connect(&d.settle, &QTimer::timeout, [&d] { d.check(); });
    d.notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    QObject::connect(d.notifier.get(), &QSocketNotifier::activated, [&d] { d.readEvents(); });
    // Drains events that the replies of current() already pulled into xcb's queue, which the
    // notifier will not report.
    d.readEvents(true);
}

// Members are destroyed in reverse order of declaration, so the notifier and timer go before the
// connection whose descriptor they watch.
MonitorWatcher::~MonitorWatcher() = default;

}  // namespace papyra
