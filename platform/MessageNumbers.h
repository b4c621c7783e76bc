#pragma once

#include <cstdint>

namespace papyra {

// Titles by which the suite's programs find each other's windows.
inline constexpr const char* kHubwiseTitle = "Papyra 1.1 Hubwise";
inline constexpr const char* kFlicksetTitle = "Papyra 1.1 Flickset";

// Message numbers exchanged between and inside the programs (WM_USER range),
// and the standard ones the programs answer.
inline constexpr std::uint32_t WM_QUERYENDSESSION = 0x11;
inline constexpr std::uint32_t WM_WININICHANGE = 0x1A;
inline constexpr std::uint32_t WM_HOTKEY = 0x312;
inline constexpr std::uint32_t WM_RELOADSETTINGS = 1147;
inline constexpr std::uint32_t WM_RELOADLIBRARY = 1163;
inline constexpr std::uint32_t WM_LIBRARYCHANGED = 1184;
inline constexpr std::uint32_t WM_SEARCHDONE = 1195;
inline constexpr std::uint32_t WM_ADDDONE = 1198;
inline constexpr std::uint32_t WM_REMOVEDONE = 1208;
inline constexpr std::uint32_t WM_TRAYNOTIFY = 1869;
// To traytool: bring back the previous wallpaper; answers 1 when there was one.
inline constexpr std::uint32_t WM_PREVIOUSWALLPAPER = 1871;

}  // namespace papyra
