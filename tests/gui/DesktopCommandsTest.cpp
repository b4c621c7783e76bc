/*
 * Checks the desktop command table and the function that runs its commands. Each command runs
 * against fake services, and everything the fakes recorded is flattened into one string with one
 * token per request. A single string comparison then shows both which service was asked and that
 * no other service was asked. The fixture's run() hides the shared help viewer, passes two
 * callbacks that write "cancel;" and "toggle;", and then reads the fake desktop, program starter,
 * message presenter and help viewer in a fixed order. Further tests check each table row and the
 * tray actions built under every session in the icon-session table.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTextBrowser>
#include <cstdlib>
#include <set>
#include <string>

#include "GuiTestMain.h"
#include "IconSessions.h"
#include "common/MessageCodes.h"
#include "common/gui/DesktopCommands.h"
#include "common/gui/HelpViewer.h"
#include "common/gui/MessageCatalogue.h"
#include "platform/Error.h"
#include "tests/fakes/FakeServices.h"

namespace papyra {
namespace {

// Runs one command on fakes and tells what it asked for, in words.
class DesktopCommandsTest : public ::testing::Test {
  protected:
    // Callback tokens are written while the command runs. All other tokens are read from the fakes
    // afterwards, in the fixed order desktop flags, modes, opened targets, boxes, help. An
    // expected string must follow this order, not the order of the command's calls: a refused mode
    // gives "mode 800x600;box 31;".
    std::string run(DesktopCommand id) {
        // The help viewer is one shared instance, and an earlier command may have left it visible.
        // Hiding it first makes a "help" token come only from this run.
        HelpViewer::Instance().hide();
        std::string asked;
        RunDesktopCommand(
            id, {*mFakes.services.desktop, *mFakes.services.programs, *mFakes.services.messages,
                 [&] { asked += "cancel;"; }, [&] { asked += "toggle;"; }});
        const FakeDesktopToolbox& desktop = *mFakes.desktop;
        if (desktop.iconToggles) asked += "desktop toggle;";
        if (desktop.transparentLabels) asked += "labels;";
        if (desktop.iconCacheRebuilds) asked += "cache;";
        if (desktop.displaySettingsOpened) asked += "settings;";
        for (const auto& [width, height] : desktop.displayModes)
            asked += "mode " + std::to_string(width) + "x" + std::to_string(height) + ";";
        for (const std::string& target : mFakes.programs->opened) asked += "open " + target + ";";
        for (const auto& box : mFakes.messages->shown)
            asked += "box " + std::to_string(box.code) + ";";
        // The help token holds only the file name of the page the browser shows, such as
        // "index.htm" for the help topics.
        if (HelpViewer::Instance().isVisible())
            asked +=
                "help " + HelpViewer::Instance().browser()->source().fileName().toStdString() + ";";
        return asked;
    }

    // Tests reassign this member with fresh fakes to drop requests recorded by an earlier run,
    // because run() resets only the help viewer.
    FakeServices mFakes = MakeFakeServices();
};

TEST_F(DesktopCommandsTest, EachCommandAsksItsServiceOnce) {
    using D = DesktopCommand;
    struct Case {
        DesktopCommand id;
        std::string asked;
    };
    const Case cases[] = {
        {D::CancelWallpaper, "cancel;"},
        {D::HideOrShowIcons, "toggle;"},
        {D::RebuildIconCache, "cache;"},
        {D::TransparentIcons, "labels;"},
        {D::DisplayProperties, "settings;"},
        {D::Display640x480, "mode 640x480;"},
        {D::Display800x600, "mode 800x600;"},
        {D::Display1024x768, "mode 1024x768;"},
        {D::Display1152x864, "mode 1152x864;"},
        {D::HelpTopics, "help index.htm;"},
        {D::Homepage, "open " + WebPageAddress(0) + ";"},
        {D::Feedback, "open " + WebPageAddress(1) + ";"},
        {D::Support, "open " + WebPageAddress(2) + ";"},
    };
    // A command added to the enum without a case here makes the counts differ and stops the test.
    ASSERT_EQ(std::size(cases), kDesktopCommandCount);
    for (const Case& c : cases) {
        // Fresh fakes for every case; otherwise the opened targets and modes of earlier cases
        // would pile up in the string.
        mFakes = MakeFakeServices();
        EXPECT_EQ(run(c.id), c.asked) << RowOf(c.id).name;
    }
    // The help case leaves the shared viewer visible, so it is hidden before later tests run.
    HelpViewer::Instance().hide();
}

TEST_F(DesktopCommandsTest, ARefusedModeShowsBoxThirtyOneAndErrorsReachTheCaller) {
    // A refused mode change still records the request and then shows box 31. A failing icon cache
    // rebuild reaches the caller as a PapyraError and is not turned into a box.
    mFakes.desktop->displayModeResult = DisplayModeResult::Refused;
    EXPECT_EQ(run(DesktopCommand::Display800x600), "mode 800x600;box 31;");

    mFakes = MakeFakeServices();
    mFakes.desktop->failIconCache = true;
    EXPECT_THROW(run(DesktopCommand::RebuildIconCache), PapyraError);
}

TEST(DesktopCommandRows, EveryCommandHasItsOwnCompleteRow) {
    std::set<std::string> names;
    for (const DesktopCommandRow& row : DesktopCommandRows()) {
        // The row that RowOf returns must be this very row, which ties each id to exactly one
        // table entry.
        EXPECT_EQ(&RowOf(row.id), &row) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << "two rows named " << row.name;
        EXPECT_NE(*row.caption, '\0') << row.name;
        EXPECT_NE(*row.icon, '\0') << row.name;
        EXPECT_NE(row.run, nullptr) << row.name;
    }
    // Since names are unique, a count equal to kDesktopCommandCount means there is one row per
    // command.
    EXPECT_EQ(names.size(), kDesktopCommandCount);
}

// The icons toggle is enabled only in sessions that the table marks as enabled. When disabled, its
// tooltip begins with "Not available: ". Text, object name, menu icon and the empty shortcut are
// the same in every session.
TEST(TrayDesktopActions, TheTrayCaptionIconAndAvailabilityOfTheSession) {
    for (const test::IconSession& c : test::kIconSessions) {
        SCOPED_TRACE(std::string(c.session) + " " + c.desktop);
        // The environment variables stay set only for this iteration and are unset when the object
        // is destroyed.
        const test::InIconSession session(c);
        // Both actions are children of this local parent and are deleted with it at the end of
        // each iteration.
        QObject parent;
        QAction* icons = MakeTrayDesktopAction(DesktopCommand::HideOrShowIcons, &parent);
        EXPECT_EQ(icons->parent(), &parent);
        EXPECT_EQ(icons->objectName(), "Action_HideOrShowIcons");
        EXPECT_EQ(icons->text(), "Hide/Show desktop &icons");
        EXPECT_TRUE(icons->isIconVisibleInMenu());
        EXPECT_TRUE(icons->shortcut().isEmpty());
        EXPECT_EQ(icons->isEnabled(), c.enabled);
        EXPECT_EQ(icons->toolTip().startsWith("Not available: "), !c.enabled);
        // Only the icons depend on the session.
        QAction* cancel = MakeTrayDesktopAction(DesktopCommand::CancelWallpaper, &parent);
        EXPECT_EQ(cancel->text(), "Wallpaper = &none");
        EXPECT_TRUE(cancel->shortcut().isEmpty());
        EXPECT_TRUE(cancel->isEnabled());
    }
}

}  // namespace
}  // namespace papyra

PAPYRA_GUI_TEST_MAIN()
