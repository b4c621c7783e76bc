#pragma once

#include "platform/x11/DisplayMode.h"

namespace papyra {

// The desktop tools of the suite (common/DesktopTools.h holds the real ones).
class DesktopToolbox {
  public:
    virtual ~DesktopToolbox() = default;

    virtual void toggleDesktopIcons() = 0;
    virtual void makeIconLabelsTransparent() = 0;
    // Throws PapyraError when the registry cannot be written.
    virtual void rebuildIconCache() = 0;
    // The caller shows message 31 for Refused.
    [[nodiscard]] virtual DisplayModeResult changeDisplayMode(int width, int height) = 0;
    // False when no display-settings program is installed.
    virtual bool openDisplaySettings() = 0;
};

}  // namespace papyra
