#pragma once

#include <cstdint>

namespace papyra {

// Titles by which the suite's programs find each other's windows.
inline constexpr const char* kHubwiseTitle = "Papyra 1.1 Hubwise";
inline constexpr const char* kFlicksetTitle = "Papyra 1.1 Flickset";

// The messages one program of the suite sends another's window, by their
// numbers on the wire. Inside one program, calls and signals do this work.
enum class SuiteMessage : std::uint32_t {
    // May the session end? The window closes as its Close command does and answers 1.
    WM_QUERYENDSESSION = 0x11,
    // A desktop setting changed: broadcast to every window of the suite.
    WM_WININICHANGE = 0x1A,
    // To traytool: Data.cfg was saved; read it again.
    WM_RELOADSETTINGS = 1147,
    // To traytool: libfile.wlf was saved; read it again.
    WM_RELOADLIBRARY = 1163,
    // To traytool: bring back the previous wallpaper; answers 1 when there was one.
    WM_PREVIOUSWALLPAPER = 1871,
};

constexpr std::uint32_t WireNumber(SuiteMessage message) {
    return static_cast<std::uint32_t>(message);
}

}  // namespace papyra
