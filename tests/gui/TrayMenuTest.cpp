/*
 * Drives the tray agent window TFrmHide under Qt to check its tray menu's captions, order, icons,
 * object names and style sheet, the message boxes shown when desktop commands fail, its tray icon
 * clicks, and the two ways it closes. The fixture points the program folder at a fresh temporary
 * directory and sets up an environment in which the desktop commands fail. Each test builds its
 * own window from the fixture's services. The closing tests then read Index.cfg from that folder
 * to see what the orderly exit wrote.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "MenuText.h"
#include "common/gui/GuiServices.h"
#include "platform/MessageNumbers.h"
#include "platform/MessagePeer.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "traytool/TFrmHide.h"

namespace papyra {
namespace {

using test::MenuText;

class TrayMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops the test if the temporary directory could not be made, since every later step
        // writes into it.
        ASSERT_TRUE(mTemp.isValid());
        const std::string root = mTemp.path().toStdString();
        // Files the window writes, such as Index.cfg, land in the temporary directory, where the
        // closing tests read them back.
        SetProgramFolder(root);
        // A registry that cannot be written and no X11: the desktop commands fail.
        std::ofstream(root + "/not-a-folder") << "x";
        ::setenv("XDG_CONFIG_HOME", (root + "/not-a-folder/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }
    // Removed with its contents when the fixture is destroyed, so no test sees another's files.
    QTemporaryDir mTemp;
    // Built fresh for each test and handed to every TFrmHide the test creates.
    PlatformServices mServices = MakePlatformServices();
};

TEST_F(TrayMenuTest, MenuHasItsItemsCaptionsAndIconsInOrder) {
    // std::nullopt gives the window no SingleInstance claim; only the session-end test passes one.
    TFrmHide window(mServices, std::nullopt);
    EXPECT_EQ(window.windowTitle(), QString(kFlicksetTitle));
    EXPECT_FALSE(window.isVisible());
    const QMenu* menu = window.trayMenu();
    // The expected string shows MenuText's encoding: items joined by '|', '-' for a separator, a
    // submenu's items in square brackets after its caption, and '&' before each accelerator
    // letter.
    EXPECT_EQ(MenuText(menu),
              "&Hubwise|-|Change &wallpaper|&Previous wallpaper|Wallpaper = &none|-|Hide/Show "
              "desktop &icons|"
              "&Rebuild icon cache|Make icons &transparent|Change &display settings["
              "&Display properties|-|&Small 640*480|&Medium 800*600|&Large 1024*768|"
              "&Extra 1152*864]|-|&Help[&Help topics|-|Home&page|&Feedback|&Support]|E&xit");

    // A std::function is needed so the lambda can call itself for submenus; a plain auto lambda
    // cannot name itself.
    std::function<void(const QMenu*)> checkIcons = [&](const QMenu* m) {
        for (const QAction* action : m->actions()) {
            if (action->isSeparator()) continue;
            // A null 16x16 pixmap means the action has no icon; the caption is streamed out to
            // name the failing item.
            EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->text().toStdString();
            if (action->menu()) checkIcons(action->menu());
        }
    };
    checkIcons(menu);

    // Every action must be findable by object name, because the next test triggers actions through
    // these names.
    for (const char* name :
         {"Action_Hubwise", "Action_ChangeWallpaper", "Action_PreviousWallpaper",
          "Action_CancelWallpaper", "Action_HideOrShowIcons", "Action_RebuildIconCache",
          "Action_TransparentIcons", "Action_DisplayProperties", "Action_640_480", "Action_800_600",
          "Action_1024_768", "Action_1152_864", "Action_HelpTopics", "Action_Homepage",
          "Action_Feedback", "Action_Support", "Action_Exit"})
        EXPECT_NE(window.findChild<QAction*>(name), nullptr) << name;
    // Only substrings are checked, so any style sheet naming Tahoma and 8pt passes.
    EXPECT_TRUE(menu->styleSheet().contains("Tahoma"));
    EXPECT_TRUE(menu->styleSheet().contains("8pt"));
}

TEST_F(TrayMenuTest, UncaughtErrorsOfDesktopCommandsShowTheirTextAndTheAgentGoesOn) {
    TFrmHide window(mServices, std::nullopt);
    // Both commands fail under the environment SetUp prepared, so each must raise a message box.
    for (const char* name : {"Action_RebuildIconCache", "Action_CancelWallpaper"}) {
        SCOPED_TRACE(name);
        QStringList seen;
        QTimer poll;
        // trigger() blocks inside the box's modal loop, so a 20 ms timer finds the active modal
        // QMessageBox, records its title and text and accepts it, which lets trigger() return.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = {box->windowTitle(), box->text()};
                box->accept();
            }
        });
        poll.start(20);
        window.findChild<QAction*>(name)->trigger();  // returns once the box is closed
        poll.stop();
        // Two entries mean a box was seen; without one, seen stays empty and the checks below
        // would index past its end.
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0], QString(kFlicksetTitle));
        EXPECT_FALSE(seen[1].isEmpty());
        if (QString(name) == "Action_RebuildIconCache") {
            EXPECT_EQ(seen[1], "Failed to set data for 'Shell Icon Size'");
        }
    }
    // After both errors the agent window must still be open.
    EXPECT_FALSE(window.closed());
}

TEST_F(TrayMenuTest, IconClicksOpenTheMenuAndTheSessionEndClosesTheAgent) {
    // The claim is moved into the window, so it must succeed before the window is built.
    std::optional<SingleInstance> claim = SingleInstance::Claim(kFlicksetTitle);
    ASSERT_TRUE(claim);
    TFrmHide window(mServices, std::move(claim));
    // With the claim held, the agent's message window is findable by the title.
    ASSERT_TRUE(FindMessageWindow(kFlicksetTitle));

    // A middle click must not open the menu, while context and left clicks must; hiding between
    // checks keeps one open menu from passing the next check.
    window.iconActivated(QSystemTrayIcon::MiddleClick);
    EXPECT_FALSE(window.trayMenu()->isVisible());
    window.iconActivated(QSystemTrayIcon::Context);  // right button
    EXPECT_TRUE(window.trayMenu()->isVisible());
    window.trayMenu()->hide();
    window.iconActivated(QSystemTrayIcon::Trigger);  // left button
    EXPECT_TRUE(window.trayMenu()->isVisible());
    window.trayMenu()->hide();

    // The reply must be 1, and closing happens later, so qWaitFor polls the event loop until
    // closed() is true.
    EXPECT_EQ(SendWindowMessage(kFlicksetTitle, WireNumber(SuiteMessage::WM_QUERYENDSESSION)), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closed(); }));
    // Binary mode keeps the "\r\n" that the orderly exit writes after -1.
    std::ifstream index(mTemp.path().toStdString() + "/Index.cfg", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(index)), {});
    EXPECT_EQ(text, "-1\r\n");
}

TEST_F(TrayMenuTest, QuittingTheApplicationRunsTheOrderlyExit) {
    TFrmHide window(mServices, std::nullopt);
    // The zero-delay timer fires once exec() starts the event loop, and quit() ends it; the window
    // must close with no message sent to it.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);  // as the session manager's end does
    QApplication::exec();
    EXPECT_TRUE(window.closed());
    std::ifstream index(mTemp.path().toStdString() + "/Index.cfg", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(index)), {});
    EXPECT_EQ(text, "-1\r\n");
}

}  // namespace
}  // namespace papyra

int main(int argc, char** argv) {
    // Defaults to the offscreen platform unless the caller chose one, so the test runs without a
    // display; the variable must be set before QApplication is built.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
