// The wallpaper channels without a display: registry values, the desktop
// environment's commands, fresh file names, and the desktop tools' registry steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "common/DesktopTools.h"
#include "common/Wallpaper.h"
#include "common/services/SystemServices.h"
#include "platform/DesktopSetting.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/MessageNumbers.h"
#include "platform/MessageWindow.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "tests/TestFiles.h"

namespace papyra {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// The first line a program started detached writes to `path`; empty when
// none comes within the guard, which only guards against a hang.
std::string WaitForLine(const std::string& path) {
    // Polls up to 3000 times, 10 ms apart, so the guard lasts about 30 seconds.
    std::string line;
    for (int i = 0; i < 3000 && line.empty(); ++i) {
        std::ifstream in(path);
        // getline reaching end of file means the line had no newline yet and may still be being
        // written, so it is discarded and read again later.
        if (!std::getline(in, line) || in.eof()) line.clear();  // not yet, or half written
        if (line.empty()) usleep(10000);
    }
    return line;
}

// A private program folder and configuration home, no display, no desktop.
class WallpaperChannels : public ::testing::Test {
  protected:
    // Points XDG_CONFIG_HOME into the temporary folder, where the registry file is kept (the test
    // that puts a file named "config" there relies on this). It removes every variable that names
    // a display, a session type or a desktop, and makes the temporary folder the program folder,
    // so wallpaper files are written there.
    void SetUp() override {
        folder = dir.path().toStdString() + "/";
        setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("XDG_CURRENT_DESKTOP");
        SetProgramFolder(folder);
    }
    // Reads through a Registry object constructed for each call, so the test checks what was
    // written to disk.
    std::optional<std::string> value(const char* key, const char* name) {
        return Registry().readString(key, name);
    }
    QTemporaryDir dir;
    std::string folder;
    // The system implementations that ApplyWallpaper, ClearWallpaper and ReadWallpaperSetting are
    // given.
    SystemWallpaperChannels channels;
    SystemRegistryStore registry;
};

TEST_F(WallpaperChannels, ApplyWritesTheValuesAndRaisesForTheMissingChannels) {
    // The registry values are written before the missing display raises, so they are checked after
    // the catch; kTiled gives style "0" with tile "1".
    SavePictureAsBitmap(Bitmap(4, 4), folder + "wallpaper.bmp");
    try {
        ApplyWallpaper(channels, kTiled);
        FAIL() << "no display: ApplyWallpaper must raise";
    } catch (const PapyraError& e) {
        // The root window cannot be reached; no desktop is named, so its
        // setting does not apply and is not reported.
        EXPECT_STREQ(e.what(), "No X11 display: cannot reach the desktop's root window.");
    }
    EXPECT_EQ(value(kDesktopKey, "Wallpaper"), folder + "wallpaper.bmp");
    EXPECT_EQ(value(kDesktopKey, "WallpaperStyle"), "0");
    EXPECT_EQ(value(kDesktopKey, "TileWallpaper"), "1");

    // Stretched gives the pair "2", "0".
    EXPECT_THROW(ApplyWallpaper(channels, kStretched), PapyraError);
    EXPECT_EQ(value(kDesktopKey, "WallpaperStyle"), "2");
    EXPECT_EQ(value(kDesktopKey, "TileWallpaper"), "0");

    // Clearing empties only the path; the style pair from the last apply stays.
    EXPECT_THROW(ClearWallpaper(channels), PapyraError);
    EXPECT_EQ(value(kDesktopKey, "Wallpaper"), "");
    EXPECT_EQ(value(kDesktopKey, "WallpaperStyle"), "2");
    EXPECT_EQ(value(kDesktopKey, "TileWallpaper"), "0");
    // Nothing was handed to a desktop, so nothing is recorded for it.
    EXPECT_EQ(value(kActiveDesktopKey, "Wallpaper"), std::nullopt);
}

// A second thread reads the whole registry file over and over while the main thread switches the
// manner. A read that contains neither complete pair is kept as torn and ends both loops. reads >
// 0 proves the reader ran at least once.
TEST_F(WallpaperChannels, ReadersNeverSeeHalfOfAChangeOfManner) {
    // A reader takes the file as the desktop would, in one read, while the
    // manner switches between Tiled ("0", "1") and Stretched ("2", "0").
    const std::string file = Registry().filePath();
    // The first apply creates the file with the tiled pair before the reader starts.
    EXPECT_THROW(ApplyWallpaper(channels, kTiled), PapyraError);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::string torn;
    std::thread reader([&] {
        while (!done && torn.empty()) {
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            const bool tiled =
                text.find("WallpaperStyle=0\nTileWallpaper=1\n") != std::string::npos;
            const bool stretched =
                text.find("WallpaperStyle=2\nTileWallpaper=0\n") != std::string::npos;
            if (!tiled && !stretched) torn = text;
            ++reads;
        }
    });
    // Even i applies Stretched and odd i applies Tiled, so the first change moves away from the
    // tiled pair written above; at most 300 changes are made.
    for (int i = 0; i < 300 && torn.empty(); ++i)
        EXPECT_THROW(ApplyWallpaper(channels, i % 2 ? kTiled : kStretched), PapyraError);
    done = true;
    reader.join();
    EXPECT_EQ(torn, "");
    EXPECT_GT(reads, 0);
}

// Known manners map to fixed pairs and an unknown manner to two empty strings; any pair that is
// not a known one reads back as centred, for example "2", "1".
TEST_F(WallpaperChannels, StyleValuesAndTheirReading) {
    EXPECT_EQ(WallpaperStyleOf(kCentered), (WallpaperStyleValues{"0", "0"}));
    EXPECT_EQ(WallpaperStyleOf(kTiled), (WallpaperStyleValues{"0", "1"}));
    EXPECT_EQ(WallpaperStyleOf(kStretched), (WallpaperStyleValues{"2", "0"}));
    EXPECT_EQ(WallpaperStyleOf(7), (WallpaperStyleValues{"", ""}));
    EXPECT_EQ(MannerOfStyleValues("0", "1"), kTiled);
    EXPECT_EQ(MannerOfStyleValues("2", "0"), kStretched);
    EXPECT_EQ(MannerOfStyleValues("2", "1"), kCentered);
    EXPECT_EQ(MannerOfStyleValues("", ""), kCentered);

    // The variable is set only after the value is written, so expansion happens when the setting
    // is read, not when it is stored.
    Registry().writeString(kDesktopKey, "Wallpaper", "%PAPYRA_TEST_ROOT%/a.bmp");
    setenv("PAPYRA_TEST_ROOT", "/srv/pics", 1);
    const WallpaperSetting setting =
        ReadWallpaperSetting(registry, WallpaperSource::WindowsDesktop);
    EXPECT_EQ(setting.path, "/srv/pics/a.bmp");
    EXPECT_EQ(setting.manner, kCentered);  // missing values read as "0", "0"
    EXPECT_EQ(ReadWallpaperProperties(registry, WallpaperSource::WindowsDesktop),
              std::nullopt);  // no file
}

// Only names that are set are expanded: an unset %NAME% stays as written, and a lone "%" or the
// "%" of "100%" is left alone while a later %PAPYRA_A% still expands.
TEST(ExpandEnvironmentText, KnownNamesOnly) {
    setenv("PAPYRA_A", "x", 1);
    unsetenv("PAPYRA_NONE");
    EXPECT_EQ(ExpandEnvironmentText("%PAPYRA_A%/%PAPYRA_A%"), "x/x");
    EXPECT_EQ(ExpandEnvironmentText("%PAPYRA_NONE%/b"), "%PAPYRA_NONE%/b");
    EXPECT_EQ(ExpandEnvironmentText("100% sure %PAPYRA_A%"), "100% sure x");
    EXPECT_EQ(ExpandEnvironmentText("%"), "%");
}

TEST_F(WallpaperChannels, AWaylandSessionNeedsOnlyTheDesktopsOwnSetting) {
    // The pcmanfm-qt script appends its arguments to "handed". WAYLAND_DISPLAY makes the session a
    // Wayland one.
    const std::string bin = folder + "bin/";
    fs::create_directories(bin);
    std::ofstream(bin + "pcmanfm-qt") << "#!/bin/sh\necho \"$@\" >> \"" << folder << "handed\"\n";
    fs::permissions(bin + "pcmanfm-qt", fs::perms::owner_all);
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    setenv("WAYLAND_DISPLAY", "wayland-papyra-test", 1);
    std::ofstream(folder + "wallpaper.bmp") << "picture";

    using State = ChannelState;
    setenv("XDG_CURRENT_DESKTOP", "LXQt", 1);
    // The outcome lists the channels in the order desktop values, root window, desktop
    // environment. A channel that does not apply does not stop success.
    WallpaperOutcome outcome = ApplyWallpaperChannels(channels, kStretched);
    EXPECT_TRUE(outcome.succeeded()) << outcome.failureText();
    EXPECT_EQ(outcome.channels, (std::vector<ChannelOutcome>{
                                    {WallpaperChannel::DesktopValues, State::Done, ""},
                                    {WallpaperChannel::RootWindow, State::NotApplicable,
                                     "a Wayland session shows no X11 root window"},
                                    {WallpaperChannel::DesktopEnvironment, State::Done, ""}}));
    // The desktop is handed a numbered copy, wallpaper-1.bmp, not wallpaper.bmp itself.
    EXPECT_EQ(ReadBytes(folder + "handed"),
              "--set-wallpaper " + folder + "wallpaper-1.bmp --wallpaper-mode stretch\n");
    EXPECT_EQ(value(kDesktopKey, "WallpaperStyle"), "2");
    EXPECT_NO_THROW(ClearWallpaper(channels));

    // A Wayland compositor with no desktop setting we know: nothing could show
    // the picture, and that is reported.
    setenv("XDG_CURRENT_DESKTOP", "sway", 1);
    // For "sway" there is no desktop setting to use, so the environment channel fails and the
    // failure text quotes the XDG_CURRENT_DESKTOP value.
    outcome = ApplyWallpaperChannels(channels, kStretched);
    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(outcome.channels[1].state, State::NotApplicable);
    EXPECT_EQ(outcome.channels[2].state, State::Failed);
    EXPECT_NE(outcome.failureText().find("XDG_CURRENT_DESKTOP \"sway\""), std::string::npos)
        << outcome.failureText();
}

// Colon-separated lists are matched in any case; "i3" and the empty string are Unknown.
TEST(DesktopKindOf, ColonSeparatedNamesIgnoringCase) {
    EXPECT_EQ(DesktopKindOf("ubuntu:GNOME"), DesktopKind::Gnome);
    EXPECT_EQ(DesktopKindOf("Budgie:GNOME"), DesktopKind::Gnome);
    EXPECT_EQ(DesktopKindOf("X-Cinnamon"), DesktopKind::Cinnamon);
    EXPECT_EQ(DesktopKindOf("MATE"), DesktopKind::Mate);
    EXPECT_EQ(DesktopKindOf("XFCE"), DesktopKind::Xfce);
    EXPECT_EQ(DesktopKindOf("KDE"), DesktopKind::Kde);
    EXPECT_EQ(DesktopKindOf("LXQt"), DesktopKind::Lxqt);
    EXPECT_EQ(DesktopKindOf("i3"), DesktopKind::Unknown);
    EXPECT_EQ(DesktopKindOf(""), DesktopKind::Unknown);
}

TEST(DesktopWallpaperCalls, EachDesktopsOwnSetting) {
    // The apostrophe and the space test quoting: gsettings values are single-quoted with the
    // apostrophe backslash-escaped, and URIs also write the space as %20.
    const std::string path = "/d/it's wallpaper-3.bmp";
    // One key at a time, the picture before its style.
    auto calls = DesktopWallpaperCalls(DesktopKind::Gnome, path, kTiled);
    // GNOME takes three gsettings calls; the dark-picture call is marked optional, and kTiled
    // becomes 'wallpaper'.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args[2], "picture-uri");
    EXPECT_EQ(calls[0].args[3], "'file:///d/it\\'s%20wallpaper-3.bmp'");
    EXPECT_EQ(calls[1].args[2], "picture-uri-dark");
    EXPECT_TRUE(calls[1].optional);
    EXPECT_EQ(
        calls[2],
        (ToolCall{"gsettings",
                  {"set", "org.gnome.desktop.background", "picture-options", "'wallpaper'"}}));

    // MATE sets a plain file name, not a URI, and Stretched becomes 'stretched'.
    calls = DesktopWallpaperCalls(DesktopKind::Mate, path, kStretched);
    EXPECT_EQ(calls[0].args, (Args{"set", "org.mate.background", "picture-filename",
                                   "'/d/it\\'s wallpaper-3.bmp'"}));
    EXPECT_EQ(calls[1].args,
              (Args{"set", "org.mate.background", "picture-options", "'stretched'"}));
    // Cinnamon uses its own schema and takes Centered as 'centered'.
    calls = DesktopWallpaperCalls(DesktopKind::Cinnamon, path, kCentered);
    EXPECT_EQ(calls[1].args[1], "org.cinnamon.desktop.background");
    EXPECT_EQ(calls[1].args[3], "'centered'");
    // No picture: the desktop shows its colour. The style "none" goes first
    // (an empty picture under a picture style is a folder to load); MATE has
    // no such style and takes the empty picture alone.
    calls = DesktopWallpaperCalls(DesktopKind::Gnome, "", kCentered);
    // When clearing, 'none' is written before the empty picture.
    EXPECT_EQ(calls[0].args[2], "picture-options");
    EXPECT_EQ(calls[0].args[3], "'none'");
    EXPECT_EQ(calls[1].args[3], "''");
    EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Mate, "", kTiled),
              (std::vector<ToolCall>{
                  {"gsettings", {"set", "org.mate.background", "picture-filename", "''"}}}));

    // Through dconf: one write of every key, the desktop's one change.
    const struct {
        // Each case lists the desktop, the picture path, the dconf folder and the exact text that
        // dconf receives.
        DesktopKind kind;
        std::string path;
        const char* folder;
        const char* keys;
    } dconfCases[] = {
        {DesktopKind::Gnome, path, "/org/gnome/desktop/background/",
         "[/]\npicture-uri='file:///d/it\\'s%20wallpaper-3.bmp'\n"
         "picture-uri-dark='file:///d/it\\'s%20wallpaper-3.bmp'\npicture-options='wallpaper'\n"},
        {DesktopKind::Gnome, "", "/org/gnome/desktop/background/",
         "[/]\npicture-options='none'\npicture-uri=''\npicture-uri-dark=''\n"},
        {DesktopKind::Cinnamon, path, "/org/cinnamon/desktop/background/",
         "[/]\npicture-uri='file:///d/it\\'s%20wallpaper-3.bmp'\npicture-options='wallpaper'\n"},
        {DesktopKind::Mate, path, "/org/mate/desktop/background/",
         "[/]\npicture-filename='/d/it\\'s wallpaper-3.bmp'\npicture-options='wallpaper'\n"},
        {DesktopKind::Mate, "", "/org/mate/desktop/background/", "[/]\npicture-filename=''\n"},
    };
    // With the fifth argument true, the result is one dconf "load" of the folder, with every key
    // written under "[/]" as input text. The GNOME clear case keeps 'none' first there too.
    for (const auto& c : dconfCases)
        EXPECT_EQ(DesktopWallpaperCalls(c.kind, c.path, kTiled, {}, true),
                  (std::vector<ToolCall>{{"dconf", {"load", c.folder}, false, c.keys}}))
            << c.folder << " " << c.path;

    // The given list holds the Xfce property paths that exist. Each last-image path gets an
    // image-style call followed by a last-image call, and a color-style path gets none, so two
    // monitors give four calls.
    calls = DesktopWallpaperCalls(DesktopKind::Xfce, path, kTiled,
                                  {"/backdrop/screen0/monitorVGA-1/workspace0/last-image",
                                   "/backdrop/screen0/monitorVGA-1/workspace0/color-style",
                                   "/backdrop/screen0/monitorHDMI-1/workspace1/last-image"});
    ASSERT_EQ(calls.size(), 4u);
    // "-n" creates the property when it is missing; Tiled is image-style 2, and Stretched (checked
    // below) is 3.
    EXPECT_EQ(calls[0].args, (Args{"-c", "xfce4-desktop", "-p",
                                   "/backdrop/screen0/monitorVGA-1/workspace0/image-style", "-n",
                                   "-t", "int", "-s", "2"}));
    EXPECT_EQ(calls[1].args, (Args{"-c", "xfce4-desktop", "-p",
                                   "/backdrop/screen0/monitorVGA-1/workspace0/last-image", "-n",
                                   "-t", "string", "-s", path}));
    EXPECT_EQ(calls[3].args[3], "/backdrop/screen0/monitorHDMI-1/workspace1/last-image");
    EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Xfce, path, kStretched)[0].args.back(), "3");

    // KDE takes one dbus-send call whose last argument is the script. The picture URI is inside
    // double quotes, so the apostrophe stays bare while the space becomes %20.
    calls = DesktopWallpaperCalls(DesktopKind::Kde, path, kCentered);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].program, "dbus-send");
    // Only with the reply asked for does dbus-send report a missing plasmashell.
    EXPECT_EQ(calls[0].args[1], "--print-reply");
    const std::string script = calls[0].args.back();
    EXPECT_NE(script.find("writeConfig(\"Image\", \"file:///d/it's%20wallpaper-3.bmp\")"),
              std::string::npos)
        << script;
    // Centered is FillMode 6 and Tiled is 3.
    EXPECT_NE(script.find("writeConfig(\"FillMode\", 6)"), std::string::npos);
    EXPECT_NE(DesktopWallpaperCalls(DesktopKind::Kde, path, kTiled)[0].args.back().find(
                  "\"FillMode\", 3"),
              std::string::npos);

    // Plasma's clear: its plain-colour wallpaper, not its default picture.
    const std::string clear = DesktopWallpaperCalls(DesktopKind::Kde, "", kCentered)[0].args.back();
    // The clear script selects the plain-colour plugin and never names the image plugin.
    EXPECT_NE(clear.find("wallpaperPlugin = \"org.kde.color\""), std::string::npos) << clear;
    EXPECT_EQ(clear.find("org.kde.image"), std::string::npos) << clear;

    // LXQt passes the picture and a mode word; a clear sends only the mode "color".
    EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Lxqt, path, kStretched)[0].args,
              (Args{"--set-wallpaper", path, "--wallpaper-mode", "stretch"}));
    EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Lxqt, "", kCentered)[0].args,
              (Args{"--wallpaper-mode", "color"}));
    // A picture drawn in its manner already: shown whole, in a mode other than
    // the saved one and then in "stretch" (pcmanfm-qt 1.2 applies only a mode
    // that differs from its saved one).
    EXPECT_EQ(LxqtScreenPictureCalls(path),
              (std::vector<ToolCall>{
                  {"pcmanfm-qt", {"--set-wallpaper", path, "--wallpaper-mode", "center"}},
                  {"pcmanfm-qt", {"--wallpaper-mode", "stretch"}}}));
    // An Unknown desktop gets no calls.
    EXPECT_TRUE(DesktopWallpaperCalls(DesktopKind::Unknown, path, kCentered).empty());
}

// Each desktop's own names for the two aspect-keeping manners (GNOME-family
// picture-options nicks, xfdesktop's image-style numbers, QtQuick fill modes,
// pcmanfm-qt's --wallpaper-mode words), and the registry values Windows uses.
TEST(DesktopWallpaperCalls, ZoomedAndFittedInEveryChannel) {
    const std::string path = "/d/w-1.bmp";
    struct Case {
        DisplayManner manner;
        const char* gnome;
        const char* xfce;
        const char* kde;
        const char* lxqt;
        WallpaperStyleValues registry;
    };
    for (const Case& c : {Case{kZoomed, "'zoom'", "5", "\"FillMode\", 2)", "zoom", {"10", "0"}},
                          Case{kFitted, "'scaled'", "4", "\"FillMode\", 1)", "fit", {"6", "0"}}}) {
        SCOPED_TRACE(static_cast<int>(c.manner));
        // The list ends with the picture-options call; its schema, args[1], is taken from the same
        // result, so one check covers all three desktops.
        for (DesktopKind kind : {DesktopKind::Gnome, DesktopKind::Cinnamon, DesktopKind::Mate})
            EXPECT_EQ(DesktopWallpaperCalls(kind, path, c.manner).back().args,
                      (Args{"set", DesktopWallpaperCalls(kind, path, c.manner).back().args[1],
                            "picture-options", c.gnome}));
        EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Xfce, path, c.manner)[0].args.back(), c.xfce);
        EXPECT_NE(
            DesktopWallpaperCalls(DesktopKind::Kde, path, c.manner)[0].args.back().find(c.kde),
            std::string::npos);
        EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Lxqt, path, c.manner)[0].args,
                  (Args{"--set-wallpaper", path, "--wallpaper-mode", c.lxqt}));
        // The registry pair for each manner reads back as the same manner.
        EXPECT_EQ(WallpaperStyleOf(c.manner), c.registry);
        EXPECT_EQ(MannerOfStyleValues(c.registry.style, c.registry.tile), c.manner);
    }
    // A manner byte beyond those known is centred everywhere, as before.
    EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Gnome, path, 5).back().args[3], "'centered'");
    // Manner byte 5 becomes xfdesktop style 1 and the pcmanfm-qt mode "center".
    EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Xfce, path, 5)[0].args.back(), "1");
    EXPECT_EQ(DesktopWallpaperCalls(DesktopKind::Lxqt, path, 5)[0].args.back(), "center");
    // "10" with tile set is not the zoomed pair, so it reads as centred.
    EXPECT_EQ(MannerOfStyleValues("10", "1"), kCentered);
}

TEST_F(WallpaperChannels, SnapshotsGetFreshNamesAndReplaceNothing) {
    const std::string wallpaper = folder + "wallpaper.bmp";
    std::ofstream(wallpaper) << "first";
    std::ofstream(folder + "wallpaper-old.bmp") << "the user's own file";
    std::ofstream(folder + "wallpaper-7.bmp") << "the user's own file, too";
    // The next name is one above the highest existing number: wallpaper-7 exists, so 8 is next;
    // wallpaper-old has no number and is ignored.
    EXPECT_EQ(NextSnapshotName(wallpaper), folder + "wallpaper-8.bmp");
    EXPECT_EQ(MakeWallpaperSnapshot(wallpaper), folder + "wallpaper-8.bmp");
    EXPECT_EQ(MakeWallpaperSnapshot(wallpaper), folder + "wallpaper-9.bmp");
    // Above the copy handed over last, also when that one is gone.
    EXPECT_EQ(NextSnapshotName(wallpaper, folder + "wallpaper-20.bmp"),
              folder + "wallpaper-21.bmp");
    // A name that exists is skipped.
    EXPECT_EQ(MakeWallpaperSnapshot(wallpaper, folder + "wallpaper-7.bmp"),
              folder + "wallpaper-10.bmp");
    // Making snapshots never overwrites or deletes an existing file.
    for (const char* name : {"wallpaper-old.bmp", "wallpaper-7.bmp", "wallpaper-8.bmp"})
        EXPECT_TRUE(fs::exists(folder + name)) << name;
    EXPECT_EQ(ReadBytes(folder + "wallpaper-7.bmp"), "the user's own file, too");
    // A missing source picture raises.
    EXPECT_THROW(MakeWallpaperSnapshot(folder + "missing.bmp"), PapyraError);

    // Two names in turn: the lowest that is neither shown nor taken.
    for (const char* name : {"wallpaper-8.bmp", "wallpaper-9.bmp", "wallpaper-10.bmp"})
        fs::remove(folder + name);
    // With 8, 9 and 10 removed, the lowest free number not shown is 1 (7 still exists but is
    // higher). When 1 is shown the result is 2. When 2 is shown and 1 exists, both are skipped and
    // the result is 3.
    EXPECT_EQ(AlternateSnapshotName(wallpaper, ""), folder + "wallpaper-1.bmp");
    EXPECT_EQ(AlternateSnapshotName(wallpaper, folder + "wallpaper-1.bmp"),
              folder + "wallpaper-2.bmp");
    std::ofstream(folder + "wallpaper-1.bmp") << "shown";
    EXPECT_EQ(AlternateSnapshotName(wallpaper, folder + "wallpaper-2.bmp"),
              folder + "wallpaper-3.bmp");
}

// A stand-in desktop program on PATH.
void FakeTool(const std::string& bin, const std::string& name, const std::string& body) {
    // Creates the folder, writes the script with a shebang, and gives the owner read, write and
    // execute.
    fs::create_directories(bin);
    std::ofstream(bin + name) << "#!/bin/sh\n" << body;
    fs::permissions(bin + name, fs::perms::owner_all);
}

// Splits text at "\n"; a last line without a newline is still kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(WallpaperChannels, OnlyTheCopyHandedOverBeforeIsRemovedOnceTheDesktopTookTheNext) {
    // The script logs "missing" if the file it is handed does not exist at that moment, then logs
    // the path, and exits with the code stored in "answer", or 0 when there is none.
    const std::string bin = folder + "bin/";
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "LXQt", 1);
    // Logs the file it is handed; answers with the exit code in "answer". The
    // call that only sets the mode is logged by nobody.
    FakeTool(bin, "pcmanfm-qt",
             "[ \"$1\" = --set-wallpaper ] || exit 0\n[ -f \"$2\" ] || echo missing >> \"" +
                 folder + "handed\"\n" + "echo \"$2\" >> \"" + folder + "handed\"\nexit $(cat \"" +
                 folder + "answer\" 2>/dev/null || echo 0)\n");
    const std::string wallpaper = folder + "wallpaper.bmp";
    std::ofstream(wallpaper) << "picture";
    std::ofstream(folder + "wallpaper-2024.bmp") << "the user's own file";
    std::ofstream(folder + "wallpaper-7.bmp") << "the user's own file, too";
    // The path most recently logged by the script.
    auto lastHanded = [&] { return Lines(ReadBytes(folder + "handed")).back(); };

    // Two changes hand over two different copies; the first is deleted once the second was
    // accepted.
    SetActiveDesktopWallpaper(wallpaper, kCentered);
    const std::string first = lastHanded();
    SetActiveDesktopWallpaper(wallpaper, kCentered);
    const std::string second = lastHanded();
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(ReadBytes(second), "picture");

    // A desktop that refuses the next copy still shows the one before.
    std::ofstream(folder + "answer") << "1";
    // Exit code 1 makes the change raise; the refused copy is deleted and the copy accepted before
    // it stays.
    EXPECT_THROW(SetActiveDesktopWallpaper(wallpaper, kCentered), PapyraError);
    const std::string refused = lastHanded();
    EXPECT_NE(refused, second);
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_TRUE(fs::exists(second));

    std::ofstream(folder + "answer") << "0";
    // A later success deletes that earlier copy. The user's own numbered and named files stay
    // untouched, and no "missing" line shows that each copy existed when handed over.
    SetActiveDesktopWallpaper(wallpaper, kTiled);
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(lastHanded()));
    EXPECT_EQ(ReadBytes(folder + "wallpaper-2024.bmp"), "the user's own file");
    EXPECT_EQ(ReadBytes(folder + "wallpaper-7.bmp"), "the user's own file, too");
    EXPECT_EQ(ReadBytes(folder + "handed").find("missing"), std::string::npos);
}

TEST_F(WallpaperChannels, GnomeTakesTwoNamesInTurnInOneWriteAndAClearLeavesNoCopy) {
    // With GSETTINGS_BACKEND unset the changes reach the dconf script, which turns each input's
    // newlines into spaces and ends each write with one newline, so one line per write.
    const std::string bin = folder + "bin/";
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    unsetenv("GSETTINGS_BACKEND");
    // Logs each write it gets on its standard input, one line per write.
    FakeTool(bin, "dconf",
             "tr '\\n' ' ' >> \"" + folder + "writes\"\necho >> \"" + folder + "writes\"\n");
    const std::string wallpaper = WallpaperFilePath();
    std::ofstream(wallpaper) << "picture";
    // Four changes use the two names in turn: -1, -2, -1, -2.
    for (int change = 0; change < 4; ++change) SetActiveDesktopWallpaper(wallpaper, kTiled);
    const std::vector<std::string> writes = Lines(ReadBytes(folder + "writes"));
    ASSERT_EQ(writes.size(), 4u);
    for (int change = 0; change < 4; ++change) {
        const std::string name = folder + (change % 2 ? "wallpaper-2.bmp" : "wallpaper-1.bmp");
        EXPECT_EQ(writes[change], "[/] picture-uri='file://" + name +
                                      "' picture-uri-dark='file://" + name +
                                      "' picture-options='wallpaper' ");
    }
    // After the fourth change only wallpaper-2 remains; wallpaper-1, shown before it, is deleted.
    EXPECT_TRUE(fs::exists(folder + "wallpaper-2.bmp"));
    EXPECT_FALSE(fs::exists(folder + "wallpaper-1.bmp"));

    // A clear writes 'none' first and leaves no numbered copy in the folder.
    SetActiveDesktopWallpaper("", kCentered);
    EXPECT_EQ(Lines(ReadBytes(folder + "writes")).back(),
              "[/] picture-options='none' picture-uri='' picture-uri-dark='' ");
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("wallpaper-", 0), std::string::npos)
            << entry.path() << " is left after the clear";
}

TEST_F(WallpaperChannels, AHungDesktopToolCostsOneShortDeadlineWhileEventsGoOn) {
    // argc and argv are static because QCoreApplication keeps references to them for its lifetime;
    // the application is created only if none exists yet.
    static int argc = 1;
    static char name[] = "test_wallpaper_channels";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    const std::string bin = folder + "bin/";
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    // Both tools sleep for 60 seconds, far longer than the deadline being tested.
    FakeTool(bin, "pcmanfm-qt", "exec sleep 60\n");
    FakeTool(bin, "xfconf-query", "exec sleep 60\n");
    const std::string wallpaper = folder + "wallpaper.bmp";
    std::ofstream(wallpaper) << "picture";
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms timer counts ticks; more than 10 ticks, about 200 ms or more, shows that Qt events
    // ran while the tool was awaited.
    timer.start(20);
    for (const char* desktop : {"LXQt", "XFCE"}) {
        setenv("XDG_CURRENT_DESKTOP", desktop, 1);
        ticks = 0;
        const auto start = std::chrono::steady_clock::now();
        try {
            SetDesktopEnvironmentWallpaper(wallpaper, kCentered);
            ADD_FAILURE() << desktop << ": a tool that never ends must fail the channel";
        } catch (const PapyraError& e) {
            EXPECT_NE(std::string(e.what()).find("did not finish"), std::string::npos) << e.what();
        }
        // One deadline of a few seconds for the whole change, however many calls it makes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15)) << desktop;
        EXPECT_GT(ticks, 10) << desktop << ": the event loop must run while the tool is awaited";
        // A copy that was never taken is removed after the timeout as well.
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().rfind("wallpaper-", 0), std::string::npos)
                << entry.path() << ": a copy the desktop never took stays behind";
    }
}

TEST_F(WallpaperChannels, RebuildIconCacheEndsAtThirtyTwoAndBroadcastsTwice) {
    // Starting from 48, the broadcaster sees 31 and then 32, and 32 is what stays.
    Registry().writeString(kWindowMetricsKey, "Shell Icon Size", "48");
    std::vector<std::string> seen;
    SetSettingChangeBroadcaster(
        [&] { seen.push_back(*Registry().readString(kWindowMetricsKey, "Shell Icon Size")); });
    RebuildIconCache();
    EXPECT_EQ(seen, (std::vector<std::string>{"31", "32"}));
    EXPECT_EQ(value(kWindowMetricsKey, "Shell Icon Size"), "32");
}

TEST_F(WallpaperChannels, RebuildIconCacheTellsEveryWindowOfTheSuite) {
    static int argc = 1;
    static char name[] = "test_wallpaper_channels";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    // The runtime folder is moved into the temporary folder, and the broadcaster is reset so the
    // windows of the suite are told instead.
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    SetSettingChangeBroadcaster({});
    RebuildIconCache();  // no window of the suite runs: returns at once

    // Claims the single instance for that title and answers messages through a window; each
    // WM_WININICHANGE records the icon size it sees.
    std::optional<SingleInstance> claim = SingleInstance::Claim(kFlicksetTitle);
    ASSERT_TRUE(claim);
    std::vector<std::string> seen;
    const MessageWindow tray(
        std::move(*claim), [&](std::uint32_t message, std::int64_t, std::int64_t) -> std::int64_t {
            if (message == WireNumber(SuiteMessage::WM_WININICHANGE))
                seen.push_back(*Registry().readString(kWindowMetricsKey, "Shell Icon Size"));
            return 0;
        });
    RebuildIconCache();
    EXPECT_EQ(seen, (std::vector<std::string>{"31", "32"}));
}

TEST_F(WallpaperChannels, RebuildIconCacheWithoutAWritableRegistryRaises) {
    // A regular file named "config" stands where the configuration folder must be, so no registry
    // value can be written.
    std::ofstream(folder + "config") << "a file where the folder should be";
    int broadcasts = 0;
    SetSettingChangeBroadcaster([&] { ++broadcasts; });
    try {
        RebuildIconCache();
        FAIL() << "must raise";
    } catch (const PapyraError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'Shell Icon Size'");
    }
    // One broadcast happens before the failure. The broadcaster is reset afterwards because it
    // refers to a local of this test.
    EXPECT_EQ(broadcasts, 1);
    SetSettingChangeBroadcaster({});
}

TEST_F(WallpaperChannels, DisplaySettingsStartTheFirstKnownProgramFound) {
    // PATH holds only the empty bin folder, so at first no program is found and the call returns
    // false.
    const std::string bin = folder + "bin/";
    fs::create_directories(bin);
    setenv("PATH", bin.c_str(), 1);
    EXPECT_FALSE(OpenDisplaySettings());
    for (const char* name : {"gnome-control-center", "xfce4-display-settings", "arandr"}) {
        std::ofstream(bin + name) << "#!/bin/sh\necho " << name << " \"$@\" > " << folder
                                  << "started\n";
        fs::permissions(bin + name, fs::perms::owner_all);
    }
    // The program is started detached, so its line is awaited, and the file is removed before the
    // next start.
    const auto startedProgram = [&] {
        EXPECT_TRUE(OpenDisplaySettings());
        const std::string started = WaitForLine(folder + "started");
        fs::remove(folder + "started");
        return started;
    };
    // With no desktop named, gnome-control-center is tried first and given "display"; XFCE prefers
    // its own program, and an unrecognised desktop falls back to the default order.
    EXPECT_EQ(startedProgram(), "gnome-control-center display");
    // The running desktop's own program comes before the others.
    setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    EXPECT_EQ(startedProgram(), "xfce4-display-settings");
    setenv("XDG_CURRENT_DESKTOP", "i3", 1);
    EXPECT_EQ(startedProgram(), "gnome-control-center display");
}

// Without a display the icon tools return without doing anything, and the mode change reports
// NoDisplay.
TEST_F(WallpaperChannels, DesktopToolsWithoutADisplayDoNothing) {
    ToggleDesktopIcons();
    MakeIconLabelsTransparent();
    EXPECT_EQ(TryChangeDisplayMode(640, 480), DisplayModeResult::NoDisplay);
}

}  // namespace
}  // namespace papyra

namespace papyra {
namespace {

TEST_F(WallpaperChannels, DesktopToolsInAWaylandSession) {
    const std::string bin = folder + "bin/";
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    // XDG_DATA_HOME and XDG_DATA_DIRS point into the temporary folder, so only extensions that the
    // test creates there are found.
    setenv("XDG_DATA_HOME", (folder + "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (folder + "system").c_str(), 1);
    // gnome-extensions as a stand-in: "info" reports the state kept in a
    // file, "enable" and "disable" change it; every call is logged.
    FakeTool(bin, "gnome-extensions",
             "echo \"$@\" >> \"" + folder + "calls\"\n" +
                 "case $1 in\n"
                 "  info) echo \"ding@rastersoft.com\"; echo \"  State: $(cat \"" +
                 folder +
                 "state\")\";;\n"
                 "  enable) echo ENABLED > \"" +
                 folder +
                 "state\";;\n"
                 "  disable) echo DISABLED > \"" +
                 folder +
                 "state\";;\n"
                 "esac\n");
    // The script's state file starts as ENABLED.
    std::ofstream(folder + "state") << "ENABLED\n";

    // An X11 session: the desktop window is toggled, nothing is disabled.
    setenv("XDG_SESSION_TYPE", "x11", 1);
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    // In an X11 session nothing is reported as unavailable.
    EXPECT_EQ(DesktopIconsUnavailableReason(), "");

    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("WAYLAND_DISPLAY", "wayland-papyra-test", 1);
    struct Case {
        const char* desktop;
        bool extension;
        const char* reason;
    };
    const Case cases[] = {
        {"GNOME", false, "desktop-icons extension, which is not installed"},
        {"KDE", false, "Plasma's desktop containment"},
        {"sway", false, "this desktop offers none"},
        {"GNOME", true, ""},
    };
    for (const Case& c : cases) {
        setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
        if (c.extension) {
            // The last case installs the extension by creating its folder with a metadata.json
            // under the system data folder.
            fs::create_directories(folder + "system/gnome-shell/extensions/ding@rastersoft.com");
            std::ofstream(folder +
                          "system/gnome-shell/extensions/ding@rastersoft.com/metadata.json")
                << "{}";
        }
        EXPECT_EQ(GnomeDesktopIconsInstalled(), c.extension) << c.desktop;
        const std::string reason = DesktopIconsUnavailableReason();
        if (*c.reason)
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.desktop << ": " << reason;
        else
            EXPECT_EQ(reason, "") << c.desktop;
        // Only the last case calls the script: one "info", then "disable", because the state was
        // ENABLED.
        ToggleDesktopIcons();  // only GNOME with the extension calls anything
    }
    EXPECT_EQ(ReadBytes(folder + "calls"),
              "info ding@rastersoft.com\ndisable ding@rastersoft.com\n");
    // The second toggle finds the state DISABLED and enables it again.
    ToggleDesktopIcons();  // a second toggle shows the icons again
    EXPECT_EQ(ReadBytes(folder + "state"), "ENABLED\n");

    // No client switches the mode: the display settings open, or message 31.
    setenv("PATH", bin.c_str(), 1);  // no settings program of this machine
    // With only bin on PATH and no settings program in it, the mode change is refused; once
    // gnome-control-center exists, it is started with "display" and the change reports Changed.
    EXPECT_EQ(TryChangeDisplayMode(640, 480), DisplayModeResult::Refused);  // none installed
    FakeTool(bin, "gnome-control-center", "echo \"$@\" > \"" + folder + "opened\"\n");
    EXPECT_EQ(TryChangeDisplayMode(640, 480), DisplayModeResult::Changed);
    EXPECT_EQ(WaitForLine(folder + "opened"), "display");
}

}  // namespace
}  // namespace papyra
