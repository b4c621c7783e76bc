// Verb "monitors": the monitors the wallpaper is placed on.
#include <iostream>

#include "cli/Verbs.h"
#include "platform/PrintableText.h"
#include "platform/x11/Monitors.h"

namespace papyra::cli {
namespace {

// Prints one line per monitor as the name, WIDTHxHEIGHT+X+Y and primary or -, for example
// 1920x1080+0+0. Since + is printed before each offset, a monitor at x = -1280 shows +-1280. Only
// the name goes through EscapeControls.
int RunMonitors(const Args& args, PlatformServices&) {
    if (!args.empty()) throw UsageError{"takes no arguments"};
    const ScreenMonitors layout = ListMonitors();
    for (const Monitor& m : layout.monitors) {
        const QRect& g = m.geometry;
        std::cout << EscapeControls(m.name) << "\t" << g.width() << "x" << g.height() << "+"
                  << g.x() << "+" << g.y() << "\t" << (m.primary ? "primary" : "-") << "\n";
    }
    return 0;
}

const bool registered =
    RegisterVerb({"monitors",
                  "  monitors\n"
                  "      list the X11 screen's monitors, each getting the wallpaper of its own:\n"
                  "      name, geometry WIDTHxHEIGHT+X+Y and \"primary\" or \"-\" (tab-separated)",
                  RunMonitors});

}  // namespace
}  // namespace papyra::cli
