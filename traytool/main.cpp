#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <optional>

#include "common/StarterFiles.h"
#include "common/Wallpaper.h"
#include "common/gui/AppFrame.h"
#include "common/gui/GuiServices.h"
#include "platform/Error.h"
#include "platform/MessageNumbers.h"
#include "platform/Session.h"
#include "platform/SingleInstance.h"
#include "platform/x11/Monitors.h"
#include "traytool/TFrmHide.h"

using namespace papyra;

int main(int argc, char* argv[]) {
    PrepareAppFrame();
    PlatformServices services = MakePlatformServices();
    // Decided before any window exists: a second agent opens hubmain instead.
    // Without a claim nobody can tell whether an agent runs already, so the
    // agent does not start rather than risk being a second one.
    std::optional<SingleInstance> claim;
    try {
        claim = SingleInstance::Claim(kFlicksetTitle);
    } catch (const PapyraError& error) {
        std::fprintf(stderr, "traytool: %s\n", error.what());
        return 1;
    }
    if (!claim) {
        StartHubwise(*services.programs);
        return 0;
    }

    // Native Wayland client in a Wayland session, XWayland as its fallback.
    PreferSessionQtPlatform();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/flickset.svg")));

    SeedStarterFilesAtStart();
    TFrmHide window(services, std::move(claim));
    AppFrame frame([&window] { window.closeAgent(); }, QString::fromLatin1(kFlicksetTitle));
    // A monitor added, removed, moved or resized gets the current wallpaper,
    // also while a box of the start-up waits.
    const MonitorWatcher monitors(PlaceWallpaperOnMonitorsAgain);
    window.create();
    // The exit may already have run while a box of the start-up was open.
    if (window.closed()) return 0;
    return app.exec();
}
