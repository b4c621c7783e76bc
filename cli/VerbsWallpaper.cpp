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
#include "common/Settings.h"
#include "common/Wallpaper.h"
#include "common/gui/MessageCatalogue.h"
#include "common/services/SystemServices.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/PrintableText.h"
#include "platform/Session.h"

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

// --manner: "auto" (ChooseDisplayManner with the image's size) or 0, 1, 2.
DisplayManner MannerFor(const std::string& option, const TSettingsData& settings,
                        const std::string& image) {
    if (option.empty() || option == "auto") {
        const ImageInfo info = InspectImage(image);
        return ChooseDisplayManner(settings.Display, info.width, info.height);
    }
    return static_cast<DisplayManner>(ParseInteger(option, 0, 2, "--manner"));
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
Bitmap Compose(const std::string& image, const std::string& out, const TSettingsData& settings,
               DisplayManner manner, const std::string& cell, const QDate& date) {
    const InscriptionCell inscription = ParseInscription(cell);
    std::unique_ptr<QGuiApplication> app;
    if (!WallpaperInscriptionLines(settings.Inscription, image, manner, inscription.isAuto,
                                   inscription.append, inscription.text, date)
             .empty())
        app = StartGuiApplication();
    return ComposeWallpaper(image, settings.Inscription, manner, inscription.isAuto,
                            inscription.append, inscription.text, out, date);
}

int RunCompose(const Args& given) {
    Args args = given;
    const std::string settingsFile = TakeOption(args, "--settings");
    const std::string manner = TakeOption(args, "--manner", "auto");
    const std::string cell = TakeOption(args, "--inscription", "Auto");
    const QDate date = DateFor(TakeOption(args, "--date"));
    if (args.size() != 2) throw UsageError{"needs IMAGE and OUT"};
    TSettingsData settings{};
    if (settingsFile.empty())
        DefaultSettings(settings);
    else
        LoadSettings(settings, settingsFile);
    (void)Compose(args[0], args[1], settings, MannerFor(manner, settings, args[0]), cell, date);
    return 0;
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

int RunWallpaper(const Args& given) {
    Args args = given;
    if (args.empty()) throw UsageError{"needs set, clear or show"};
    const std::string action = args[0];
    args.erase(args.begin());
    if (action == "set") {
        const std::string manner = TakeOption(args, "--manner", "auto");
        const std::string cell = TakeOption(args, "--inscription", "Auto");
        const bool verbose = TakeFlag(args, "--verbose");
        if (args.size() != 1) throw UsageError{"wallpaper set needs one IMAGE"};
        const TSettingsData settings = SettingsFrom({});
        const DisplayManner chosen = MannerFor(manner, settings, args[0]);
        const Bitmap composed =
            Compose(args[0], WallpaperFilePath(), settings, chosen, cell, QDate::currentDate());
        SystemWallpaperChannels channels;
        return ReportChannels(ApplyWallpaperChannels(channels, chosen, &composed), verbose);
    }
    if (action == "clear") {
        const bool verbose = TakeFlag(args, "--verbose");
        if (!args.empty()) throw UsageError{"wallpaper clear takes only --verbose"};
        SystemWallpaperChannels channels;
        return ReportChannels(ClearWallpaperChannels(channels), verbose);
    }
    if (action == "show") {
        const bool active = TakeFlag(args, "--active");
        if (!args.empty()) throw UsageError{"wallpaper show takes only --active"};
        const auto lines = WallpaperPropertyLines(active ? WallpaperSource::ActiveDesktop
                                                         : WallpaperSource::WindowsDesktop);
        if (!lines) {
            std::cerr << CatalogueMessageOf(7)->text << "\n";
            return 1;
        }
        for (const std::string& line : *lines) std::cout << EscapeControls(line) << "\n";
        return 0;
    }
    throw UsageError{"unknown action \"" + action + "\""};
}

const bool registered =
    RegisterVerb({"compose",
                  "  compose IMAGE OUT [--settings DATA.CFG] [--manner auto|0|1|2]\n"
                  "          [--inscription CELL] [--date YYYY-MM-DD]\n"
                  "      compose IMAGE with its inscription into the bitmap OUT",
                  RunCompose}) &&
    RegisterVerb({"wallpaper",
                  "  wallpaper set IMAGE [--manner auto|0|1|2] [--inscription CELL] [--verbose]\n"
                  "      compose IMAGE into wallpaper.bmp and make it the desktop's wallpaper\n"
                  "  wallpaper clear [--verbose]\n"
                  "      remove the desktop's wallpaper\n"
                  "      (--verbose lists each channel as done, failed or not applicable; the\n"
                  "      status is 0 when every channel that applies succeeded)\n"
                  "  wallpaper show [--active]\n"
                  "      print the current wallpaper's properties (desktop or Active Desktop)",
                  RunWallpaper});

}  // namespace
}  // namespace papyra::cli
