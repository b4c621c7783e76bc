/*
 * Tests for the tray tool. They cover the pure helpers (next-index stepping, turning library
 * entries into wallpaper choices, the timer period and the index file), then TrayAgent run against
 * a FakeHost that records every wallpaper, clear, hotkey and timer request. Each fixture test
 * writes libfile.wlf, Data.cfg and Index.cfg into a temporary folder before it builds the agent
 * and calls start(). FakeHost's wait step can run callbacks in the middle of a change, imitating
 * events that arrive while the desktop is busy. Its depth counters show whether the agent ever
 * nested one change inside another. Later tests cover the wallpaper history file and ChangeTimer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/Settings.h"
#include "tests/TestFiles.h"
#include "tests/fakes/FakeServices.h"
#include "traytool/ChangeOrder.h"
#include "traytool/ChangeTimer.h"
#include "traytool/IndexFile.h"
#include "traytool/TrayAgent.h"
#include "traytool/WallpaperHistory.h"

namespace papyra {
namespace {

// What a clear of the wallpaper records among the attempts.
constexpr const char* kCleared = "(none)";

// Records what the agent asks of the desktop; a path containing "broken" fails.
using Shown = FakeMessagePresenter::Shown;

// The attempt is logged before the wait and the failure check, so attempts includes failed paths
// while applied holds only the successful ones.
class FakeHost : public TrayAgentHost {
  public:
    void setWallpaper(const WallpaperChoice& choice, const TInscriptionSettings&) override {
        attempts.push_back(choice.fullPath);
        waitForTheDesktop();
        if (choice.fullPath.find("broken") != std::string::npos)
            throw std::runtime_error("cannot load");
        applied.push_back(choice);
    }
    // The clear waits before it fails, so requests queued during the wait are already made when
    // the exception leaves.
    void clearWallpaper() override {
        attempts.push_back(kCleared);
        waitForTheDesktop();
        if (failClear) throw std::runtime_error("cannot clear");
    }
    void toggleDesktopIcons() override { ++toggles; }
    // The next change or clear runs `ask` inside it, once.
    void askDuringTheNext(std::function<void()> ask) { nextAsk = std::move(ask); }
    void makeIconLabelsTransparent() override { ++transparent; }
    // Always reports success and overwrites any shortcut already stored under the same identifier,
    // so a re-registration shows up as the new value.
    bool registerHotkey(int identifier, std::uint16_t shortcut) override {
        hotkeys[identifier] = shortcut;
        return true;
    }
    void unregisterHotkey(int identifier) override { hotkeys.erase(identifier); }
    // Every call is appended, so a test can tell one arming from a later re-arming.
    void setTimerPeriod(int milliseconds) override { periods.push_back(milliseconds); }

    std::vector<std::string> attempts;
    std::vector<WallpaperChoice> applied;
    int toggles = 0;
    int transparent = 0;
    std::map<int, std::uint16_t> hotkeys;
    std::vector<int> periods;
    // Runs inside a change, as events handled while the desktop is awaited do.
    std::function<void()> duringChange;
    std::function<void()> nextAsk;
    bool failClear = false;
    // depth counts waits currently in progress and deepest keeps its maximum. A deepest of 1 means
    // no change ever started inside another.
    int depth = 0;
    int deepest = 0;

  private:
    // duringChange runs on every wait. nextAsk is taken out with std::exchange before it is
    // called, so a request it makes that reaches this wait again does not run it a second time.
    void waitForTheDesktop() {
        ++depth;
        deepest = std::max(deepest, depth);
        if (duringChange) duringChange();
        if (nextAsk) std::exchange(nextAsk, nullptr)();
        --depth;
    }
};

class TrayAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mDir.isValid());
        // The trailing slash lets file names be appended directly to the folder path.
        mFolder = mDir.path().toStdString() + "/";
        DefaultSettings(mSettings);
    }

    // Each line carries paired marker fields: path /pics/<stem><i>.bmp, dimensions 800*600,
    // display Tiled, all ending in CRLF. WriteLibrary(3) gives img0.bmp to img2.bmp.
    void WriteLibrary(int count, const std::string& stem = "img") {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "#FN#/pics/" + stem + std::to_string(i) +
                    ".bmp#FN##DM#800*600#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Tiled#DP#\r\n";
        WriteBytes(mFolder + "libfile.wlf", text);
    }
    void WriteSettings() { SaveSettings(mSettings, mFolder + "Data.cfg"); }
    // Cuts the fixed "/pics/" prefix off each applied path, so "/pics/img3.bmp" becomes
    // "img3.bmp".
    std::vector<std::string> AppliedFiles() const {
        std::vector<std::string> files;
        for (const auto& choice : mHost.applied)
            files.push_back(choice.fullPath.substr(std::string("/pics/").size()));
        return files;
    }

    QTemporaryDir mDir;
    std::string mFolder;
    TSettingsData mSettings{};
    FakeHost mHost;
    FakeMessagePresenter mMessages;
};

// Forward gives current+1, and any current outside [0, count) restarts at 0, including INT_MAX
// without overflow. Backward from 0 or from out of range gives count-1, so INT_MIN with count 3
// gives 2. Shuffle returns the draw, and an unknown sequence (7) keeps the current index.
TEST(ChangeOrderTest, IndexStepsAndWraps) {
    struct Case {
        int current, count;
        std::uint8_t sequence;
        int draw, expected;
    };
    const std::vector<Case> cases = {
        {-1, 10, kSequenceForward, 0, 0},     {3, 10, kSequenceForward, 0, 4},
        {9, 10, kSequenceForward, 0, 0},      {57, 10, kSequenceForward, 0, 0},
        {INT_MAX, 3, kSequenceForward, 0, 0}, {-5, 10, kSequenceForward, 0, 0},
        {-1, 10, kSequenceBackward, 0, 9},    {0, 10, kSequenceBackward, 0, 9},
        {4, 10, kSequenceBackward, 0, 3},     {57, 10, kSequenceBackward, 0, 9},
        {10, 10, kSequenceBackward, 0, 9},    {INT_MIN, 3, kSequenceBackward, 0, 2},
        {0, 1, kSequenceForward, 0, 0},       {0, 1, kSequenceBackward, 0, 0},
        {5, 10, kSequenceShuffle, 5, 5},      {5, 10, 7, 3, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextIndex(c.current, c.count, c.sequence, c.draw), c.expected)
            << "current " << c.current << " count " << c.count << " sequence " << +c.sequence;
}

// The full path joins the path cell and the caption. "(Append) hello" becomes an inscription that
// appends "hello". With StretchIfProportional, "Auto" on a 1024*768 entry chooses stretched. An
// unrecognised display word falls back to centered.
TEST(ChangeOrderTest, EntryGivesImageMannerAndInscription) {
    LibraryEntry entry;
    entry.caption = "a.jpg";
    entry.cells[kCellPath] = "/p/";
    entry.cells[kCellDimensions] = "1024*768";
    entry.cells[kCellInscription] = "(Append) hello";
    TDisplayRules rules{};
    rules.StretchIfProportional = true;  // 4:3 is stretched when automatic
    entry.cells[kCellDisplay] = "Auto";
    WallpaperChoice choice = ChoiceOfEntry(entry, rules);
    EXPECT_EQ(choice.fullPath, "/p/a.jpg");
    EXPECT_EQ(choice.manner, kStretched);
    EXPECT_EQ(choice.inscription, (InscriptionCell{false, true, "hello"}));
    entry.cells[kCellDisplay] = "Tiled";
    EXPECT_EQ(ChoiceOfEntry(entry, rules).manner, kTiled);
    entry.cells[kCellDisplay] = "sideways";
    EXPECT_EQ(ChoiceOfEntry(entry, rules).manner, kCentered);

    // Only mode 2 gives a period, seconds times 1000, clamped to INT_MAX above and to 0 for
    // negative intervals. Any other mode gives 0.
    TSettingsData settings{};
    settings.ChangerMode = 2;
    settings.IntervalSeconds = 600;
    EXPECT_EQ(ChangerPeriod(settings), 600000);
    settings.IntervalSeconds = INT_MAX;
    EXPECT_EQ(ChangerPeriod(settings), INT_MAX);
    settings.IntervalSeconds = -3;
    EXPECT_EQ(ChangerPeriod(settings), 0);
    settings.IntervalSeconds = 5;
    settings.ChangerMode = 1;
    EXPECT_EQ(ChangerPeriod(settings), 0);
}

TEST_F(TrayAgentTest, IndexFileReadsTheFirstLineOnly) {
    const std::string path = mFolder + "Index.cfg";
    // A missing file reads as -1, the value also used for "no index".
    EXPECT_EQ(ReadIndexFile(path), -1);  // missing
    // Only the first line counts. Empty text, non-digits, trailing junk, a leading space or a
    // value outside int all read as -1.
    const std::vector<std::pair<std::string, int>> cases = {
        {"57\r\n", 57},
        {"-1\r\n", -1},
        {"12\r\n99\r\n", 12},
        {"7", 7},
        {"", -1},
        {"x\r\n", -1},
        {"5x\r\n", -1},
        {"99999999999\r\n", -1},
        {std::string(100, '1'), -1},
        {" 3\r\n", -1},
    };
    for (const auto& [text, expected] : cases) {
        WriteBytes(path, text);
        EXPECT_EQ(ReadIndexFile(path), expected) << text;
    }
    // Written as the decimal value followed by CRLF, the same form ReadIndexFile accepts.
    WriteIndexFile(path, -1);
    EXPECT_EQ(ReadBytes(path), "-1\r\n");
    WriteIndexFile(path, 42);
    EXPECT_EQ(ReadBytes(path), "42\r\n");
}

// Without Index.cfg, the start change takes the first entry when moving forward and the last when
// moving backward. The default settings arm a 600000 ms timer and register both default hotkeys.
TEST_F(TrayAgentTest, StartChangesToTheFirstOrLastEntryWithoutIndex) {
    WriteLibrary(3);
    for (std::uint8_t sequence : {kSequenceForward, kSequenceBackward}) {
        FakeHost host;
        FakeMessagePresenter messages;
        mSettings.Sequence = sequence;
        WriteSettings();
        TrayAgent agent(host, messages, mFolder);
        agent.start();
        ASSERT_EQ(host.applied.size(), 1u);
        EXPECT_EQ(host.applied[0].fullPath,
                  sequence == kSequenceForward ? "/pics/img0.bmp" : "/pics/img2.bmp");
        EXPECT_EQ(host.applied[0].manner, kTiled);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(host.periods, std::vector<int>{600000});
        EXPECT_EQ(host.hotkeys.at(TrayAgent::kChangeWallpaperHotkey), 0x8043);
        EXPECT_EQ(host.hotkeys.at(TrayAgent::kHideIconsHotkey), 0x8048);
    }
}

// Mode 0 makes no start change and sets period 0. Mode 1 changes once with no timer. Mode 2
// changes once and arms seconds*1000, which is 0 for interval 0. Icons are hidden once in every
// mode, and made transparent only when that option is set (here only in mode 1).
TEST_F(TrayAgentTest, ModesDecideStartChangeTimerAndIconOptions) {
    WriteLibrary(2);
    WriteBytes(mFolder + "Index.cfg", "0\r\n");
    struct Case {
        std::uint8_t mode;
        std::int32_t interval;
        std::size_t changes;
        int period;
    };
    for (const Case& c :
         {Case{0, 60, 0, 0}, Case{1, 60, 1, 0}, Case{2, 0, 1, 0}, Case{2, 7, 1, 7000}}) {
        FakeHost host;
        FakeMessagePresenter messages;
        mSettings.ChangerMode = c.mode;
        mSettings.IntervalSeconds = c.interval;
        mSettings.HideIconsOnStartup = true;
        mSettings.TransparentIconsOnStartup = c.mode == 1;
        WriteSettings();
        TrayAgent agent(host, messages, mFolder);
        agent.start();
        EXPECT_EQ(host.applied.size(), c.changes) << "mode " << +c.mode;
        EXPECT_EQ(host.periods, std::vector<int>{c.period}) << "mode " << +c.mode;
        EXPECT_EQ(host.toggles, 1);
        EXPECT_EQ(host.transparent, c.mode == 1 ? 1 : 0);
        // The menu and the hotkey still change the wallpaper.
        agent.hotkeyPressed(TrayAgent::kChangeWallpaperHotkey);
        EXPECT_EQ(host.applied.size(), c.changes + 1);
        agent.hotkeyPressed(TrayAgent::kHideIconsHotkey);
        EXPECT_EQ(host.toggles, 2);
    }
}

// Without Data.cfg, message 8 is shown with an empty argument. Without the library, message 6
// names its path. The agent goes on with defaults, and a change on the empty library tries
// nothing.
TEST_F(TrayAgentTest, MissingFilesGiveMessagesDefaultsAndAnEmptyLibrary) {
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    ASSERT_EQ(mMessages.shown.size(), 2u);
    EXPECT_EQ(mMessages.shown[0], (Shown{8, ""}));
    EXPECT_EQ(mMessages.shown[1], (Shown{6, mFolder + "libfile.wlf"}));
    EXPECT_EQ(agent.settings(), mSettings);  // the defaults
    EXPECT_TRUE(agent.library().empty());
    EXPECT_EQ(mHost.periods, std::vector<int>{600000});
    agent.changeWallpaper();
    EXPECT_TRUE(mHost.attempts.empty());
    EXPECT_EQ(agent.currentIndex(), -1);
    EXPECT_EQ(mMessages.shown.size(), 2u);  // an empty library changes nothing quietly
}

// Index 57 is past the three entries, so the first change wraps to a.bmp. The fake throws for
// broken.bmp; the agent swallows it without a message and the index still advances, giving a,
// broken, c, then a again.
TEST_F(TrayAgentTest, FailedEntriesAreSwallowedAndTheIndexMovesOn) {
    std::string text;
    for (const char* name : {"a", "broken", "c"})
        text += std::string("#FN#/pics/") + name + ".bmp#FN##DM#10*10#DM#\r\n";
    WriteBytes(mFolder + "libfile.wlf", text);
    WriteBytes(mFolder + "Index.cfg", "57\r\n");
    mSettings.ChangerMode = 0;
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    for (int i = 0; i < 4; ++i) agent.changeWallpaper();
    EXPECT_EQ(mHost.attempts, (std::vector<std::string>{"/pics/a.bmp", "/pics/broken.bmp",
                                                        "/pics/c.bmp", "/pics/a.bmp"}));
    EXPECT_EQ(AppliedFiles(), (std::vector<std::string>{"a.bmp", "c.bmp", "a.bmp"}));
    EXPECT_TRUE(mMessages.shown.empty());
    EXPECT_EQ(agent.currentIndex(), 0);
}

TEST_F(TrayAgentTest, AChangeAskedForDuringAChangeFollowsIt) {
    // While a change waits for the desktop, the event loop runs: timer ticks
    // and hotkeys arrive then. They never nest a second change inside the
    // first; several of them make one more change afterwards.
    WriteLibrary(4);
    mSettings.ChangerMode = 0;
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    int asked = 0;
    // On the first wait only, a hotkey and a direct change both ask for a change. Together they
    // produce one further change (img1), made after img0 completes.
    mHost.duringChange = [&] {
        if (asked++ == 0) {
            agent.hotkeyPressed(TrayAgent::kChangeWallpaperHotkey);
            agent.changeWallpaper();
        }
    };
    agent.changeWallpaper();
    EXPECT_EQ(AppliedFiles(), (std::vector<std::string>{"img0.bmp", "img1.bmp"}));
    EXPECT_EQ(mHost.deepest, 1);
    EXPECT_EQ(agent.currentIndex(), 1);
    // A change asked for while the agent ends is dropped with it.
    mHost.duringChange = [&] {
        agent.finish();
        agent.changeWallpaper();
    };
    agent.changeWallpaper();
    EXPECT_EQ(AppliedFiles().size(), 3u);
}

TEST_F(TrayAgentTest, ACancelAskedForDuringAChangeFollowsItAndItsErrorReachesTheCaller) {
    WriteLibrary(4);
    mSettings.ChangerMode = 0;
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    // Asked for while a change waits for the desktop: cancels one after
    // another make one, and each request runs after the one before it.
    const auto cancelChangeCancel = [&] {
        agent.cancelWallpaper();
        agent.cancelWallpaper();
        agent.changeWallpaper();
        agent.cancelWallpaper();
    };
    mHost.askDuringTheNext(cancelChangeCancel);
    agent.changeWallpaper();
    EXPECT_EQ(mHost.attempts,
              (std::vector<std::string>{"/pics/img0.bmp", kCleared, "/pics/img1.bmp", kCleared}));
    EXPECT_EQ(mHost.deepest, 1);

    // A change asked for during a cancel follows it too.
    mHost.attempts.clear();
    mHost.askDuringTheNext([&] { agent.changeWallpaper(); });
    agent.cancelWallpaper();
    EXPECT_EQ(mHost.attempts, (std::vector<std::string>{kCleared, "/pics/img2.bmp"}));
    EXPECT_EQ(mHost.deepest, 1);

    // A cancel that fails inside a change: the steps after it still run, then
    // its error reaches the caller, and the agent takes the next change.
    mHost.attempts.clear();
    // Both clears throw. The queued img0 change still runs between them, the error reaches this
    // call afterwards, and changing() is false again, so the next change (img1) goes through.
    mHost.failClear = true;
    mHost.askDuringTheNext(cancelChangeCancel);
    EXPECT_THROW(agent.changeWallpaper(), std::runtime_error);
    EXPECT_EQ(mHost.attempts,
              (std::vector<std::string>{"/pics/img3.bmp", kCleared, "/pics/img0.bmp", kCleared}));
    EXPECT_FALSE(agent.changing());
    agent.changeWallpaper();
    EXPECT_EQ(mHost.attempts.back(), "/pics/img1.bmp");
    EXPECT_EQ(mHost.deepest, 1);
}

// With four entries, 200 shuffled changes stay in [0, 4) and reach every picture. After a reload
// to one entry, every change lands on img0 at index 0.
TEST_F(TrayAgentTest, ShuffleStaysInRangeAndOneEntryIsAlwaysChosen) {
    WriteLibrary(4);
    mSettings.ChangerMode = 0;
    mSettings.Sequence = kSequenceShuffle;
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        agent.changeWallpaper();
        ASSERT_GE(agent.currentIndex(), 0);
        ASSERT_LT(agent.currentIndex(), 4);
        seen.insert(mHost.applied.back().fullPath);
    }
    EXPECT_EQ(seen.size(), 4u);

    WriteLibrary(1);
    agent.reloadLibrary();
    for (int i = 0; i < 3; ++i) agent.changeWallpaper();
    EXPECT_EQ(mHost.applied.back().fullPath, "/pics/img0.bmp");
    EXPECT_EQ(agent.currentIndex(), 0);
}

TEST_F(TrayAgentTest, ReloadsReadTheFilesAgainAndKeepTheIndex) {
    WriteLibrary(5);
    WriteBytes(mFolder + "Index.cfg", "3\r\n");
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    // Stored index 3 with the default settings gives one start change, forward to index 4.
    EXPECT_EQ(agent.currentIndex(), 4);

    // New settings: hotkeys bound anew and the timer re-armed, no change, no toggling.
    mSettings.HotkeyChange = 0x4000 | 'W';
    mSettings.IntervalSeconds = 30;
    mSettings.HideIconsOnStartup = true;
    WriteSettings();
    // Reloading settings re-registers the hotkeys and pushes the new period (30000 ms). It neither
    // changes the wallpaper nor toggles icons, even with HideIconsOnStartup set.
    agent.reloadSettings();
    EXPECT_EQ(mHost.hotkeys.at(TrayAgent::kChangeWallpaperHotkey), 0x4057);
    EXPECT_EQ(mHost.periods, (std::vector<int>{600000, 30000}));
    EXPECT_EQ(mHost.applied.size(), 1u);
    EXPECT_EQ(mHost.toggles, 0);

    // A shorter library: the index stays and comes back into range at the next change.
    WriteLibrary(2, "new");
    // Index 4 survives a reload to two entries. The next forward change treats it as out of range
    // and restarts at new0.
    agent.reloadLibrary();
    EXPECT_EQ(agent.library().size(), 2u);
    EXPECT_EQ(agent.currentIndex(), 4);
    agent.changeWallpaper();
    EXPECT_EQ(mHost.applied.back().fullPath, "/pics/new0.bmp");

    // Files gone: box 6 and an empty library; box 8 and the defaults.
    std::filesystem::remove(mFolder + "libfile.wlf");
    agent.reloadLibrary();
    EXPECT_TRUE(agent.library().empty());
    std::filesystem::remove(mFolder + "Data.cfg");
    agent.reloadSettings();
    EXPECT_EQ(agent.settings().HotkeyChange, 0x8043);
    ASSERT_EQ(mMessages.shown.size(), 2u);
    EXPECT_EQ(mMessages.shown[0].code, 6);
    EXPECT_EQ(mMessages.shown[1].code, 8);

    // finish unregisters every hotkey and writes the current index (0, after new0) to Index.cfg.
    agent.finish();
    EXPECT_TRUE(mHost.hotkeys.empty());
    EXPECT_EQ(ReadBytes(mFolder + "Index.cfg"), "0\r\n");
}

// The program ends (SIGTERM, session end) while the box of message 8 is open.
TEST_F(TrayAgentTest, ExitDuringAStartUpBoxEndsTheStartUp) {
    WriteLibrary(3);
    WriteBytes(mFolder + "Index.cfg", "1\r\n");
    FakeHost host;
    FakeMessagePresenter messages;
    TrayAgent agent(host, messages, mFolder);
    messages.whileShown = [&agent] { agent.finish(); };
    agent.start();  // no Data.cfg: box 8, and the exit comes meanwhile
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(host.attempts.empty());
    EXPECT_TRUE(host.hotkeys.empty());
    EXPECT_TRUE(host.periods.empty());
    EXPECT_EQ(ReadBytes(mFolder + "Index.cfg"), "1\r\n");
    agent.reloadSettings();
    agent.changeWallpaper();
    EXPECT_TRUE(host.attempts.empty());
    EXPECT_TRUE(host.hotkeys.empty());
}

TEST_F(TrayAgentTest, FinishIgnoresAnUnwritableIndexFile) {
    // A directory at the index path makes the write fail; finish must still return normally.
    std::filesystem::create_directory(mFolder + "Index.cfg");  // cannot be replaced
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    EXPECT_NO_THROW(agent.finish());
}

// The applied pictures with a picture shown twice in a row counted once, as
// the history keeps them.
std::vector<std::string> Distinct(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& f : files)
        if (out.empty() || out.back() != f) out.push_back(f);
    return out;
}

// The sequence is img0 at start, img1 by hotkey, img2 by change, then four shuffled pictures. The
// last distinct picture is the current one, so three steps back show the second, third and fourth
// from the end of that list.
TEST_F(TrayAgentTest, ThreeStepsBackAfterForwardShuffleAndTimerChangesShowThemInReverse) {
    WriteLibrary(8);
    mSettings.ChangerMode = 2;  // the start-up change, then the timer's
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();                                           // img0
    agent.hotkeyPressed(TrayAgent::kChangeWallpaperHotkey);  // img1
    agent.changeWallpaper();                                 // img2, as the timer does
    mSettings.Sequence = kSequenceShuffle;
    WriteSettings();
    agent.reloadSettings();
    for (int i = 0; i < 4; ++i) agent.changeWallpaper();  // shuffled
    EXPECT_EQ(mHost.hotkeys.at(TrayAgent::kPreviousWallpaperHotkey), 0x8042);
    const std::vector<std::string> before = Distinct(AppliedFiles());
    ASSERT_GE(before.size(), 4u);

    ASSERT_TRUE(agent.previousWallpaper());
    agent.hotkeyPressed(TrayAgent::kPreviousWallpaperHotkey);
    ASSERT_TRUE(agent.previousWallpaper());
    const std::vector<std::string> all = AppliedFiles();
    const std::vector<std::string> back(all.end() - 3, all.end());
    EXPECT_EQ(back, (std::vector<std::string>{before[before.size() - 2], before[before.size() - 3],
                                              before[before.size() - 4]}));
    // The agent's index follows the picture brought back.
    EXPECT_EQ("/pics/" + back.back(),
              agent.library()[static_cast<std::size_t>(agent.currentIndex())].fullPath());

    // A change goes on from there (forward again), and what lay ahead is gone:
    // one step back returns to the picture brought back.
    mSettings.Sequence = kSequenceForward;
    WriteSettings();
    agent.reloadSettings();
    const int from = agent.currentIndex();
    agent.changeWallpaper();
    EXPECT_EQ(AppliedFiles().back(), "img" + std::to_string((from + 1) % 8) + ".bmp");
    ASSERT_TRUE(agent.previousWallpaper());
    EXPECT_EQ(AppliedFiles().back(), back.back());
}

TEST_F(TrayAgentTest, HistorySurvivesARestartAndIsBounded) {
    WriteLibrary(30);
    mSettings.ChangerMode = 0;
    WriteSettings();
    {
        TrayAgent agent(mHost, mMessages, mFolder);
        agent.start();
        // 25 changes show img0 to img24. The history keeps the newest kMaxEntries, so it holds
        // img5 to img24, with position 19 on the newest.
        for (int i = 0; i < 25; ++i) agent.changeWallpaper();  // img0 .. img24
        agent.finish();
    }
    const WallpaperHistory kept = WallpaperHistory::Read(mFolder + kHistoryFileName);
    ASSERT_EQ(kept.entries().size(), WallpaperHistory::kMaxEntries);
    EXPECT_EQ(kept.entries().front(), "/pics/img5.bmp");
    EXPECT_EQ(kept.entries().back(), "/pics/img24.bmp");
    EXPECT_EQ(kept.position(), 19);

    FakeHost host;
    TrayAgent again(host, mMessages, mFolder);
    // Mode 0 makes no start change. Three steps back from the kept position give img23, img22 and
    // img21, and the index follows to 21.
    again.start();
    EXPECT_TRUE(host.applied.empty());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(again.previousWallpaper());
    std::vector<std::string> files;
    for (const auto& choice : host.applied) files.push_back(choice.fullPath);
    EXPECT_EQ(files,
              (std::vector<std::string>{"/pics/img23.bmp", "/pics/img22.bmp", "/pics/img21.bmp"}));
    EXPECT_EQ(again.currentIndex(), 21);
    // Back to the oldest kept, then nothing further: no change at all.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(again.previousWallpaper());
    const std::size_t applied = host.applied.size();
    EXPECT_FALSE(again.previousWallpaper());
    EXPECT_EQ(host.applied.size(), applied);
    EXPECT_EQ(host.applied.back().fullPath, "/pics/img5.bmp");
}

TEST_F(TrayAgentTest, PicturesThatLeftTheLibraryOrFailedArePassedOver) {
    WriteLibrary(5);
    mSettings.ChangerMode = 0;
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    for (int i = 0; i < 4; ++i) agent.changeWallpaper();  // img0 .. img3
    // img2 leaves the library; the others move up.
    WriteBytes(mFolder + "libfile.wlf",
               "#FN#/pics/img0.bmp#FN##DM#8*6#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n"
               "#FN#/pics/img1.bmp#FN##DM#8*6#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n"
               "#FN#/pics/broken.bmp#FN##DM#8*6#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n"
               "#FN#/pics/img3.bmp#FN##DM#8*6#DM##CL#Truecolor#CL##IN#Auto#IN##DP#Auto#DP#\r\n");
    agent.reloadLibrary();
    ASSERT_TRUE(agent.previousWallpaper());
    EXPECT_EQ(AppliedFiles().back(), "img1.bmp");
    EXPECT_EQ(agent.currentIndex(), 1);
    // A picture that failed to load never entered the history.
    agent.changeWallpaper();  // broken.bmp fails
    agent.changeWallpaper();  // img3
    ASSERT_TRUE(agent.previousWallpaper());
    EXPECT_EQ(AppliedFiles().back(), "img1.bmp");
}

TEST_F(TrayAgentTest, StepsBackAskedForDuringAChangeFollowItInOrder) {
    WriteLibrary(6);
    mSettings.ChangerMode = 0;
    WriteSettings();
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    for (int i = 0; i < 4; ++i) agent.changeWallpaper();  // img0 .. img3
    int asked = 0;
    // Asked for during the img4 change, while changing() is true, the two steps back run
    // afterwards in order: img3, then img2.
    mHost.duringChange = [&] {
        EXPECT_TRUE(agent.changing());
        if (asked++ == 0) {
            agent.hotkeyPressed(TrayAgent::kPreviousWallpaperHotkey);
            agent.hotkeyPressed(TrayAgent::kPreviousWallpaperHotkey);
        }
    };
    agent.changeWallpaper();  // img4, then two steps back
    mHost.duringChange = nullptr;
    EXPECT_FALSE(agent.changing());
    const std::vector<std::string> files = AppliedFiles();
    EXPECT_EQ(std::vector<std::string>(files.end() - 3, files.end()),
              (std::vector<std::string>{"img4.bmp", "img3.bmp", "img2.bmp"}));
    EXPECT_EQ(mHost.deepest, 1);
}

TEST_F(TrayAgentTest, CorruptOrOversizedHistoryFilesAreIgnored) {
    WriteLibrary(3);
    mSettings.ChangerMode = 0;
    WriteSettings();
    // A history file holds the position on its first line, then one path per line. "good" points
    // at index 1, so one step back applies img0.
    const std::string good = "1\r\n/pics/img0.bmp\r\n/pics/img1.bmp\r\n";
    std::string tooMany = "20\r\n";
    for (int i = 0; i < 21; ++i) tooMany += "/pics/img0.bmp\r\n";
    struct Case {
        const char* name;
        std::string text;
        bool usable;
    };
    // Rejected: a position past the end or negative, a non-numeric first line, an empty path, more
    // than twenty paths (21 here), a 5000-character path, a file over kMaxFileBytes, binary bytes
    // and an empty file. LF line ends are accepted.
    const Case cases[] = {
        {"good", good, true},
        {"LF line ends", "1\n/pics/img0.bmp\n/pics/img1.bmp", true},
        {"position past the end", "2\r\n/pics/img0.bmp\r\n/pics/img1.bmp\r\n", false},
        {"negative position", "-1\r\n/pics/img0.bmp\r\n", false},
        {"no number", "one\r\n/pics/img0.bmp\r\n/pics/img1.bmp\r\n", false},
        {"empty path", "1\r\n\r\n/pics/img1.bmp\r\n", false},
        {"more than twenty", tooMany, false},
        {"path too long", "1\r\n/" + std::string(5000, 'a') + "\r\n/pics/img1.bmp\r\n", false},
        {"oversized", good + std::string(WallpaperHistory::kMaxFileBytes, '#'), false},
        {"binary", std::string("\x01\x00\xFF", 3), false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(mFolder + kHistoryFileName, c.text);
        FakeHost host;
        FakeMessagePresenter messages;
        TrayAgent agent(host, messages, mFolder);
        agent.start();
        EXPECT_EQ(agent.previousWallpaper(), c.usable);
        EXPECT_EQ(host.applied.size(), c.usable ? 1u : 0u);
        if (c.usable) {
            EXPECT_EQ(host.applied[0].fullPath, "/pics/img0.bmp");
        }
        agent.finish();
        // Whatever was there, the agent leaves a file it can read.
        const std::string written = ReadBytes(mFolder + kHistoryFileName);
        // Whatever was read, the file left by finish must parse back to the same text.
        EXPECT_EQ(WallpaperHistory::FromText(written).text(), written);
    }
    // A folder in the file's place reads as no history and stays.
    std::filesystem::remove(mFolder + kHistoryFileName);
    // A directory where the history file belongs reads as no history, and finish must not throw
    // while it is there.
    std::filesystem::create_directory(mFolder + kHistoryFileName);
    TrayAgent agent(mHost, mMessages, mFolder);
    agent.start();
    EXPECT_FALSE(agent.previousWallpaper());
    EXPECT_NO_THROW(agent.finish());
}

TEST(ChangeTimerTest, SamePeriodKeepsTheCountdownAndAnotherRestartsIt) {
    int argc = 1;
    char name[] = "test_tray_agent";
    char* argv[] = {name, nullptr};
    // ChangeTimer needs a Qt application object to deliver its ticks through processEvents below.
    QCoreApplication app(argc, argv);
    int ticks = 0;
    ChangeTimer timer([&] { ++ticks; });
    EXPECT_FALSE(timer.running());
    timer.setPeriod(60000);
    ASSERT_TRUE(timer.running());
    QThread::msleep(1500);
    // Setting the same period again keeps the running countdown, so after 1.5 s at most 59000 ms
    // remain. A different period restarts it, and 0 stops the timer.
    timer.setPeriod(60000);
    EXPECT_LE(timer.remaining(), 59000);  // still counting down from the first start
    timer.setPeriod(90000);
    EXPECT_GT(timer.remaining(), 85000);  // restarted
    timer.setPeriod(0);
    EXPECT_FALSE(timer.running());

    timer.setPeriod(30);
    QElapsedTimer clock;
    clock.start();
    // With a 30 ms period, two ticks must arrive while events are processed, within a 10 s limit.
    while (ticks < 2 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(ticks, 2);
}

}  // namespace
}  // namespace papyra
