#pragma once

#include <cstdint>
#include <string>

#include "common/Settings.h"
#include "traytool/ChangeOrder.h"

namespace papyra {

// What the agent asks of its surroundings: the desktop, the hotkeys and the
// change timer. The window provides the real ones; tests a fake.
class TrayAgentHost {
  public:
    virtual ~TrayAgentHost() = default;

    // Composes wallpaper.bmp from the choice and makes it the wallpaper.
    // Throws on any failure.
    virtual void setWallpaper(const WallpaperChoice& choice,
                              const TInscriptionSettings& inscription) = 0;
    // Leaves the desktop without a picture. Throws on failure.
    virtual void clearWallpaper() = 0;
    virtual void toggleDesktopIcons() = 0;
    virtual void makeIconLabelsTransparent() = 0;
    virtual bool registerHotkey(int identifier, std::uint16_t shortcut) = 0;
    virtual void unregisterHotkey(int identifier) = 0;
    // 0 stops the timer; the period it already has keeps the countdown.
    virtual void setTimerPeriod(int milliseconds) = 0;
};

}  // namespace papyra
