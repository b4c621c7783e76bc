#pragma once

#include <memory>

#include "common/services/DesktopToolbox.h"
#include "common/services/MessagePresenter.h"
#include "common/services/PeerMessenger.h"
#include "common/services/ProgramStarter.h"
#include "common/services/RegistryStore.h"
#include "common/services/WallpaperChannelSet.h"

namespace papyra {

// The platform services a window's logic asks for, each behind its interface,
// so that tests hand in fakes (papyra_fakes) and record what was asked instead
// of painting the root window or waiting for a box.
struct PlatformServices {
    std::unique_ptr<RegistryStore> registry;
    std::unique_ptr<WallpaperChannelSet> wallpaper;
    std::unique_ptr<DesktopToolbox> desktop;
    std::unique_ptr<ProgramStarter> programs;
    std::unique_ptr<PeerMessenger> peers;
    std::unique_ptr<MessagePresenter> messages;
};

// The real services without a user interface: every member but `messages`,
// which the caller adds. Programs with windows call MakePlatformServices
// (common/gui/GuiServices.h), which adds the message boxes; the papyra tool
// writes them to standard error.
PlatformServices MakeSystemServices();

}  // namespace papyra
