#include <QApplication>
#include <QIcon>
#include <string>
#include <vector>

#include "common/gui/AppFrame.h"
#include "pixtool/FormSupport.h"
#include "pixtool/TFrmMain.h"

using namespace papyra;

int main(int argc, char* argv[]) {
    PrepareAppFrame();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(ArtworkPath("pixmend")));

    // The file argument as the bytes it came with (Qt's own options are gone).
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    TFrmMain window;
    AppFrame frame([&window] { window.close(); }, QStringLiteral("Pixmend"));
    window.FormCreate(arguments);
    return app.exec();
}
