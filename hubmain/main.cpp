#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <optional>

#include "common/StarterFiles.h"
#include "common/Wallpaper.h"
#include "common/gui/AppFrame.h"
#include "common/gui/GuiServices.h"
#include "hubmain/TFrmMain.h"
#include "platform/Error.h"
#include "platform/MessageNumbers.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "platform/SingleInstance.h"
#include "platform/x11/Monitors.h"

using namespace papyra;
using namespace papyra::hub;

int main(int argc, char* argv[]) {
    PrepareAppFrame();
    PlatformServices services = MakePlatformServices();
    // Decided before any window exists: a second library manager ends at once,
    // leaving the first untouched. Without a claim nobody can tell whether one
    // runs already, so it does not start rather than risk being a second one.
    std::optional<SingleInstance> claim;
    try {
        claim = SingleInstance::Claim(kHubwiseTitle);
    } catch (const PapyraError& error) {
        std::fprintf(stderr, "hubmain: %s\n", error.what());
        return 1;
    }
    if (!claim) return 0;

    // Native Wayland client in a Wayland session, XWayland as its fallback.
    PreferSessionQtPlatform();
    QApplication app(argc, argv);
    // Wayland compositors find the icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.papyra.Papyra"));
    QApplication::setApplicationName(QStringLiteral("hubmain"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/hubwise.svg")));

    SeedStarterFilesAtStart();
    TFrmMain window({DataFolder(), ProgramFolder()}, services, nullptr, std::move(claim));
    AppFrame frame([&window] { window.close(); }, QString::fromLatin1(kHubwiseTitle));
    // A monitor added, removed, moved or resized gets the current wallpaper,
    // also while a box of the start-up waits.
    const MonitorWatcher monitors(PlaceWallpaperOnMonitorsAgain);
    window.create();
    // A termination signal during a box of the start-up has closed the window.
    if (window.finished()) return 0;
    return app.exec();
}
