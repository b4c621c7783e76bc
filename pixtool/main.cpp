#include <QApplication>
#include <QIcon>
#include <string>
#include <vector>

#include "common/gui/AppFrame.h"
#include "common/gui/GuiServices.h"
#include "pixtool/FormSupport.h"
#include "pixtool/TFrmMain.h"
#include "platform/Session.h"

using namespace papyra;
using namespace papyra::editor;

int main(int argc, char* argv[]) {
    PrepareAppFrame();
    // Native Wayland client in a Wayland session, XWayland as its fallback.
    PreferSessionQtPlatform();
    QApplication app(argc, argv);
    // Wayland compositors find the icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.papyra.Pixmend"));
    QApplication::setWindowIcon(QIcon(ArtworkPath("pixmend")));

    // The file argument as the bytes it came with (Qt's own options are gone).
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The editor asks only for the boxes of the program's services.
    PlatformServices services = MakePlatformServices();
    TFrmMain window(*services.messages);
    // A termination signal ends the boxes too (the start-up's error box among
    // them), so the commands that opened them return and the program ends.
    AppFrame frame(
        [&window] {
            CloseOpenDialogs();
            window.close();
            QCoreApplication::quit();
        },
        QStringLiteral("Pixmend"));
    window.FormCreate(arguments);
    // Before the event loop runs, quit has nothing to end.
    if (frame.exitRequested()) return 0;
    return app.exec();
}
