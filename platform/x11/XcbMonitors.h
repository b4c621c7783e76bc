#pragma once

// Private to platform/: the monitors of one screen on an open connection.
#include <vector>

#include "platform/MonitorLayout.h"
#include "platform/x11/XcbConnection.h"

namespace papyra::x11 {

// RandR 1.5 monitors, else active CRTCs, else the whole screen (see ListMonitors).
std::vector<Monitor> MonitorsOf(const XcbConnection& x, const xcb_screen_t* screen);
// The two sources on their own, each empty when the server gives nothing:
// the RandR 1.5 monitors, and the active CRTCs named after their first output.
std::vector<Monitor> RandrMonitors(const XcbConnection& x, const xcb_screen_t* screen);
std::vector<Monitor> CrtcMonitors(const XcbConnection& x, const xcb_screen_t* screen);

}  // namespace papyra::x11
