// Verbs "compose" and "wallpaper": composing a picture with its inscription
// and setting, clearing or showing the desktop wallpaper.
#include <QDate>
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "cli/Verbs.h"
#include "common/CellTexts.h"
#include "common/Compose.h"
#include "common/MessageCodes.h"
#include "common/Settings.h"
#include "common/Wallpaper.h"
#include "common/WallpaperChoice.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/MessageNumbers.h"
#include "platform/Paths.h"
#include "platform/PrintableText.h"
#include "platform/Session.h"
#include "traytool/TrayAgent.h"
#include "traytool/TrayAgentHost.h"

namespace papyra::cli {
namespace {

// Drawing text needs a QGuiApplication (the font database). Unless the user
// chose a platform, the session's display is tried first (its resolution sizes
// the font) and the offscreen platform serves when there is none or it cannot
// be reached, where Qt would otherwise abort.
std::unique_ptr<QGuiApplication> StartGuiApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) {
        std::string platforms = PreferredQtPlatforms(CurrentSessionKind());
        platforms += platforms.empty() ? "offscreen" : ";offscreen";
        setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
    }
    static int argc = 1;
    static char name[] = "papyra";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

TSettingsData SettingsFrom(const std::string& file) {
    TSettingsData settings{};
    try {
        TSettingsData loaded{};
        LoadSettings(loaded, file);
        settings = loaded;
    } catch (const PapyraError&) {
        if (!file.empty()) throw;
        // The suite's own Data.cfg falls back to the defaults, as the programs do.
        DefaultSettings(settings);
    }
    return settings;
}

// --manner: "auto" (ChooseDisplayManner with the image's size), a manner's
// number 0..4 or its word.
DisplayManner MannerFor(const std::string& option, const TSettingsData& settings,
                        const std::string& image) {
    if (option.empty() || option == "auto") {
        const ImageInfo info = InspectImage(image);
        return ChooseDisplayManner(settings.Display, info.width, info.height);
    }
    constexpr const char* kWords[] = {"center", "tile", "stretch", "zoom", "fit"};
    for (int manner = 0; manner < kMannerCount; ++manner)
        if (option == kWords[manner]) return static_cast<DisplayManner>(manner);
    if (option.empty() || option[0] < '0' || option[0] > '9')
        throw UsageError{"--manner must be auto, 0..4, center, tile, stretch, zoom or fit, not \"" +
                         option + "\""};
    return static_cast<DisplayManner>(ParseInteger(option, 0, kMannerCount - 1, "--manner"));
}

bool ScalesToScreen(DisplayManner manner) {
    return manner == kZoomed || manner == kFitted;
}

// --screen WIDTHxHEIGHT: the screen a zoomed or fitted picture is composed for.
QSize ScreenFor(const std::string& option) {
    const std::size_t x = option.find('x');
    if (x == std::string::npos) throw UsageError{"--screen must be WIDTHxHEIGHT, as 1920x1080"};
    return {static_cast<int>(ParseInteger(option.substr(0, x), 1, 16384, "--screen width")),
            static_cast<int>(ParseInteger(option.substr(x + 1), 1, 16384, "--screen height"))};
}

QDate DateFor(const std::string& option) {
    if (option.empty()) return QDate::currentDate();
    const QDate date = QDate::fromString(QString::fromStdString(option), Qt::ISODate);
    if (!date.isValid() || option.size() != 10)
        throw UsageError{"--date must be a day as YYYY-MM-DD, not \"" + option + "\""};
    return date;
}

// Composes IMAGE into OUT and returns the picture. The application (display
// connection, font set-up) is started only when there is text to draw.
// A zoomed or fitted picture is composed for `screen`, or without one for the
// display's primary screen.
Bitmap Compose(const RegistryStore& registry, const std::string& image, const std::string& out,
               const TSettingsData& settings, DisplayManner manner, const std::string& cell,
               const QDate& date, QSize screen = {}) {
    const InscriptionCell inscription = ParseInscription(cell);
    std::unique_ptr<QGuiApplication> app;
    if (!WallpaperInscriptionLines(settings.Inscription, image, manner, inscription.isAuto,
                                   inscription.append, inscription.text, date)
             .empty() ||
        (ScalesToScreen(manner) && screen.isEmpty()))
        app = StartGuiApplication();
    ScreenFrame frame = PrimaryScreenFrame(registry);
    if (!screen.isEmpty()) frame.size = screen;
    return ComposeWallpaper(image, settings.Inscription, manner, inscription.isAuto,
                            inscription.append, inscription.text, out, date, frame);
}

int RunCompose(const Args& given, PlatformServices& services) {
    Args args = given;
    const std::string settingsFile = TakeOption(args, "--settings");
    const std::string manner = TakeOption(args, "--manner", "auto");
    const std::string cell = TakeOption(args, "--inscription", "Auto");
    const QDate date = DateFor(TakeOption(args, "--date"));
    const std::string screen = TakeOption(args, "--screen");
    if (args.size() != 2) throw UsageError{"needs IMAGE and OUT"};
    TSettingsData settings{};
    if (settingsFile.empty())
        DefaultSettings(settings);
    else
        LoadSettings(settings, settingsFile);
    (void)Compose(*services.registry, args[0], args[1], settings,
                  MannerFor(manner, settings, args[0]), cell, date,
                  screen.empty() ? QSize() : ScreenFor(screen));
    return 0;
}

// The tray agent's work for `wallpaper previous` when no agent runs: the
// picture is set here and nothing is armed.
class CommandLineAgentHost final : public TrayAgentHost {
  public:
    explicit CommandLineAgentHost(PlatformServices& services) : mServices(services) {}

    void setWallpaper(const WallpaperChoice& choice,
                      const TInscriptionSettings& inscription) override {
        // A channel that failed leaves the picture on the others: reported,
        // and the step still counts.
        const WallpaperOutcome outcome =
            ComposeAndRunChannels(choice, inscription, *mServices.registry, *mServices.wallpaper);
        if (!outcome.succeeded()) {
            std::cerr << EscapeControls(outcome.failureText()) << "\n";
            channelFailed = true;
        }
    }
    void clearWallpaper() override { ClearWallpaper(*mServices.wallpaper); }
    void toggleDesktopIcons() override {}
    void makeIconLabelsTransparent() override {}
    bool registerHotkey(int, std::uint16_t) override { return false; }
    void unregisterHotkey(int) override {}
    void setTimerPeriod(int) override {}

    bool channelFailed = false;

  private:
    PlatformServices& mServices;
};

// Asks a running agent to step back; without one, steps back on its files.
int RunPrevious(PlatformServices& services) {
    PeerMessenger& peers = *services.peers;
    if (peers.findWindow(kFlicksetTitle)) {
        const auto answer =
            peers.sendMessage(kFlicksetTitle, SuiteMessage::WM_PREVIOUSWALLPAPER, 0, 0);
        if (!answer) {
            std::cerr << "The tray agent did not answer.\n";
            return 1;
        }
        // 1: stepped back; 2: the agent takes the step after its change under way.
        if (*answer == 0) std::cerr << "No earlier wallpaper.\n";
        return *answer == 0 ? 1 : 0;
    }
    const auto app = StartGuiApplication();
    CommandLineAgentHost host(services);
    TrayAgent agent(host, *services.messages, DataFolder());
    agent.load();
    const bool stepped = agent.previousWallpaper();
    agent.finish();
    if (!stepped) std::cerr << "No earlier wallpaper.\n";
    return stepped && !host.channelFailed ? 0 : 1;
}

// With verbose, one line a channel: its name, "done", "failed" or "not
// applicable", and the error or reason. Failures also go to standard error;
// the status is 1 when a channel that applies failed.
int ReportChannels(const WallpaperOutcome& outcome, bool verbose) {
    if (verbose) {
        for (const ChannelOutcome& c : outcome.channels) {
            std::cout << WallpaperChannelName(c.channel) << ": " << ChannelStateName(c.state);
            if (!c.detail.empty()) std::cout << ": " << EscapeControls(c.detail);
            std::cout << "\n";
        }
    }
    if (outcome.succeeded()) return 0;
    std::cerr << "papyra wallpaper: " << outcome.failureText() << "\n";
    return 1;
}

int RunWallpaper(const Args& given, PlatformServices& services) {
    Args args = given;
    if (args.empty()) throw UsageError{"needs set, previous, clear or show"};
    const std::string action = args[0];
    args.erase(args.begin());
    if (action == "set") {
        const std::string manner = TakeOption(args, "--manner", "auto");
        const std::string cell = TakeOption(args, "--inscription", "Auto");
        const bool verbose = TakeFlag(args, "--verbose");
        if (args.size() != 1) throw UsageError{"wallpaper set needs one IMAGE"};
        const TSettingsData settings = SettingsFrom({});
        const DisplayManner chosen = MannerFor(manner, settings, args[0]);
        const Bitmap composed = Compose(*services.registry, args[0], WallpaperFilePath(), settings,
                                        chosen, cell, QDate::currentDate());
        return ReportChannels(ApplyWallpaperChannels(*services.wallpaper, chosen, &composed),
                              verbose);
    }
    if (action == "previous") {
        if (!args.empty()) throw UsageError{"wallpaper previous takes no arguments"};
        return RunPrevious(services);
    }
    if (action == "clear") {
        const bool verbose = TakeFlag(args, "--verbose");
        if (!args.empty()) throw UsageError{"wallpaper clear takes only --verbose"};
        return ReportChannels(ClearWallpaperChannels(*services.wallpaper), verbose);
    }
    if (action == "show") {
        const bool active = TakeFlag(args, "--active");
        if (!args.empty()) throw UsageError{"wallpaper show takes only --active"};
        const auto properties =
            ReadWallpaperProperties(*services.registry, active ? WallpaperSource::ActiveDesktop
                                                               : WallpaperSource::WindowsDesktop);
        if (!properties) {
            (void)services.messages->showMessage(kMessageNoWallpaper);
            return 1;
        }
        for (const std::string& line : WallpaperPropertyLines(*properties))
            std::cout << EscapeControls(line) << "\n";
        return 0;
    }
    throw UsageError{"unknown action \"" + action + "\""};
}

const bool registered =
    RegisterVerb({"compose",
                  "  compose IMAGE OUT [--settings DATA.CFG] [--manner MANNER]\n"
                  "          [--inscription CELL] [--date YYYY-MM-DD] [--screen WxH]\n"
                  "      compose IMAGE with its inscription into the bitmap OUT; MANNER is\n"
                  "      auto, 0 center, 1 tile, 2 stretch, 3 zoom or 4 fit (by number or\n"
                  "      word); zoom and fit compose for the screen (default: the display's)",
                  RunCompose}) &&
    RegisterVerb({"wallpaper",
                  "  wallpaper set IMAGE [--manner MANNER] [--inscription CELL] [--verbose]\n"
                  "      compose IMAGE into wallpaper.bmp and make it the desktop's wallpaper\n"
                  "  wallpaper previous\n"
                  "      bring back the wallpaper the tray agent applied before the one shown\n"
                  "      (through the running agent, else on its files)\n"
                  "  wallpaper clear [--verbose]\n"
                  "      remove the desktop's wallpaper\n"
                  "      (--verbose lists each channel as done, failed or not applicable; the\n"
                  "      status is 0 when every channel that applies succeeded)\n"
                  "  wallpaper show [--active]\n"
                  "      print the current wallpaper's properties (desktop or Active Desktop)",
                  RunWallpaper});

}  // namespace
}  // namespace papyra::cli
