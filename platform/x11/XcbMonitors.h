#pragma once

// Private to platform/: the monitors of one screen on an open connection.
#include <vector>

#include "platform/MonitorLayout.h"
#include "platform/x11/XcbConnection.h"

namespace papyra::x11 {

// RandR 1.5 monitors, else active CRTCs, else the whole screen (see ListMonitors).
std::vector<Monitor> MonitorsOf(const XcbConnection& x, const xcb_screen_t* screen);

}  // namespace papyra::x11
