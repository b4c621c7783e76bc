// "Set as wallpaper" of a library entry without a form: what it composes and
// what it asks of the three wallpaper channels (fakes).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <set>

#include "common/Wallpaper.h"
#include "common/WallpaperChoice.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/ImageFile.h"
#include "platform/Paths.h"
#include "tests/fakes/FakeServices.h"

using namespace papyra;

namespace {

using Channel = FakeWallpaperChannels::Channel;
using Call = FakeWallpaperChannels::Call;

// Each test gets a fresh temporary program folder holding a 40 by 30 photo.bmp, default settings
// with no inscription lines, and a fake registry and fake channels that record every call made to
// them.
class SetWallpaperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The trailing slash is needed because paths are built by plain concatenation, for example
        // mFolder + "photo.bmp", and Entry stores this string as the entry's folder cell.
        mFolder = mDir.path().toStdString() + "/";
        // The composed wallpaper.bmp is expected in this folder, both by Applied and by the size
        // check in the first test.
        SetProgramFolder(mFolder);
        DefaultSettings(mSettings);
        mSettings.Inscription.Lines = {};  // nothing to draw: no fonts needed
        SavePictureAsBitmap(Bitmap(40, 30), mFolder + "photo.bmp");
    }

    // Builds a library entry as the list holds it: the first cell is the "W*H" dimensions, the
    // fifth is the display manner, and the last is the folder. The middle cells stay fixed. The
    // caption names the file, so passing a name with no file behind it gives the missing-image
    // case.
    LibraryEntry Entry(const std::string& dimensions, const std::string& display,
                       const std::string& name = "photo.bmp") const {
        LibraryEntry entry;
        entry.caption = name;
        entry.cells = {dimensions, "Small", "Truecolor", "Auto", display, mFolder};
        entry.icon = kImageBitmap;
        return entry;
    }

    // These are the three calls a set makes, in channel order. DesktopValues and
    // DesktopEnvironment get the composed path with the chosen manner. The root window gets an
    // empty path with kCentered. The last field is true only for DesktopValues.
    std::vector<Call> Applied(DisplayManner manner) const {
        const std::string wallpaper = mFolder + "wallpaper.bmp";
        return {{Channel::DesktopValues, wallpaper, manner, true},
                {Channel::RootWindow, {}, kCentered, false},
                {Channel::DesktopEnvironment, wallpaper, manner, false}};
    }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed, so no test
    // sees another test's wallpaper.bmp.
    QTemporaryDir mDir;
    std::string mFolder;
    TSettingsData mSettings{};
    FakeRegistryStore mRegistry;
    FakeWallpaperChannels mChannels;
};

}  // namespace

TEST_F(SetWallpaperTest, ComposesTheEntryAndAppliesItWithItsMannerInEveryChannel) {
    EXPECT_TRUE(SetEntryAsWallpaper(Entry("40*30", "Tiled"), mSettings, mRegistry, mChannels));
    // The whole call vector is compared, so the order and the number of channel calls are checked
    // as well as their arguments.
    EXPECT_EQ(mChannels.calls, Applied(kTiled));
    Bitmap composed;
    LoadImageAsBitmap(mFolder + "wallpaper.bmp", composed);
    EXPECT_EQ(composed.width(), 40);
    EXPECT_EQ(composed.height(), 30);
}

// The photo file is 40*30 in both cases, so the manner can only come from the dimensions cell.
// 1600*1200 counts as proportional and is stretched. 1281*960 is one pixel off 1280*960, so it is
// not proportional and falls back to AllManner, which is tiled.
TEST_F(SetWallpaperTest, AutoDisplayIsChosenFromTheDimensionsCellNotTheFile) {
    mSettings.Display.StretchIfProportional = true;
    mSettings.Display.SeparateSmallLarge = false;
    mSettings.Display.AllManner = kTiled;
    struct Case {
        const char* dimensions;
        DisplayManner manner;
    };
    for (const Case& c : {Case{"1600*1200", kStretched}, Case{"1281*960", kTiled}}) {
        // Cleared for each case so the comparison sees only that case's calls.
        mChannels.calls.clear();
        EXPECT_TRUE(
            SetEntryAsWallpaper(Entry(c.dimensions, "Auto"), mSettings, mRegistry, mChannels));
        EXPECT_EQ(mChannels.calls, Applied(c.manner)) << c.dimensions;
    }
}

// The first set creates a wallpaper.bmp to compare against. A failed set must leave its write time
// unchanged and call no channel.
TEST_F(SetWallpaperTest, AMissingImageChangesNothingAndAsksNoChannel) {
    ASSERT_TRUE(SetEntryAsWallpaper(Entry("40*30", "Centered"), mSettings, mRegistry, mChannels));
    mChannels.calls.clear();
    const auto before = std::filesystem::last_write_time(mFolder + "wallpaper.bmp");

    EXPECT_FALSE(SetEntryAsWallpaper(Entry("40*30", "Centered", "gone.bmp"), mSettings, mRegistry,
                                     mChannels));
    EXPECT_TRUE(mChannels.calls.empty());
    EXPECT_EQ(std::filesystem::last_write_time(mFolder + "wallpaper.bmp"), before);
}

TEST_F(SetWallpaperTest, AFailingChannelStillRunsTheOthersAndTheCommandReportsFailure) {
    // With RootWindow failing, DesktopValues and DesktopEnvironment are still called. Only the
    // result turns false.
    mChannels.failing = {Channel::RootWindow};
    EXPECT_FALSE(SetEntryAsWallpaper(Entry("40*30", "Stretched"), mSettings, mRegistry, mChannels));
    EXPECT_EQ(mChannels.calls, Applied(kStretched));

    mChannels.calls.clear();
    mChannels.failing = {Channel::DesktopValues, Channel::DesktopEnvironment};
    try {
        ClearWallpaper(mChannels);
        FAIL() << "two channels failed: the clearing must raise";
    } catch (const PapyraError& error) {
        // Each failing channel contributes its detail, and the details are joined with a newline
        // in channel order.
        EXPECT_EQ(std::string(error.what()), "fake channel failed\nfake channel failed");
    }
    // Clearing sends every channel an empty path with kCentered.
    EXPECT_EQ(mChannels.calls,
              (std::vector<Call>{{Channel::DesktopValues, "", kCentered, false},
                                 {Channel::RootWindow, {}, kCentered, false},
                                 {Channel::DesktopEnvironment, "", kCentered, false}}));
}

TEST_F(SetWallpaperTest, TheRootIsToldWhatToShowEvenWhenTheRegistryValuesFail) {
    using RootPaint = FakeWallpaperChannels::RootPaint;
    // rootPaints records what the root window was told to show. A DesktopValues failure neither
    // stops it nor changes what it is given, whether on a set or on a clear.
    mChannels.failing = {Channel::DesktopValues};
    EXPECT_FALSE(SetEntryAsWallpaper(Entry("40*30", "Stretched"), mSettings, mRegistry, mChannels));
    EXPECT_THROW(ClearWallpaper(mChannels), PapyraError);
    EXPECT_EQ(mChannels.rootPaints,
              (std::vector<RootPaint>{{mFolder + "wallpaper.bmp", kStretched, true},
                                      {"", kCentered, false}}));
}

TEST_F(SetWallpaperTest, AChannelThatDoesNotApplyIsSkippedAndIsNoFailure) {
    using State = ChannelState;
    struct Case {
        std::set<Channel> notApplicable;
        std::set<Channel> failing;
        std::vector<State> states;
        bool succeeded;
    };
    const Case cases[] = {
        {{Channel::RootWindow}, {}, {State::Done, State::NotApplicable, State::Done}, true},
        {{Channel::DesktopEnvironment}, {}, {State::Done, State::Done, State::NotApplicable}, true},
        {{Channel::RootWindow},
         {Channel::DesktopEnvironment},
         {State::Done, State::NotApplicable, State::Failed},
         false},
        // A channel that does not apply is not run, so it cannot fail.
        {{Channel::RootWindow},
         {Channel::RootWindow},
         {State::Done, State::NotApplicable, State::Done},
         true},
    };
    for (const Case& c : cases) {
        mChannels.calls.clear();
        mChannels.notApplicable = c.notApplicable;
        mChannels.failing = c.failing;
        // Unlike ClearWallpaper, this returns an outcome per channel instead of raising, in the
        // order DesktopValues, RootWindow, DesktopEnvironment.
        const WallpaperOutcome outcome = ClearWallpaperChannels(mChannels);
        std::vector<State> states;
        for (const ChannelOutcome& o : outcome.channels) {
            states.push_back(o.state);
            // A detail is empty only for Done. NotApplicable carries the channel's reason, and
            // Failed carries the failure text.
            EXPECT_EQ(o.detail, o.state == State::Done            ? ""
                                : o.state == State::NotApplicable ? "fake reason"
                                                                  : "fake channel failed");
        }
        EXPECT_EQ(states, c.states);
        // NotApplicable does not count against success. Only a Failed channel makes succeeded()
        // false.
        EXPECT_EQ(outcome.succeeded(), c.succeeded);
        // A channel that does not apply is never called, even when it is also marked failing.
        for (const Call& call : mChannels.calls)
            EXPECT_EQ(c.notApplicable.count(call.channel), 0u) << call;

        mChannels.calls.clear();
        EXPECT_EQ(SetEntryAsWallpaper(Entry("40*30", "Tiled"), mSettings, mRegistry, mChannels),
                  c.succeeded);
        // Each skipped channel removes one call from the three, for example two calls when
        // RootWindow does not apply.
        EXPECT_EQ(mChannels.calls.size(), 3 - c.notApplicable.size());
    }
}
