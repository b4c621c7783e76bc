/*
 * Exercises the main hub window end to end over a temporary data folder, fake services and a real
 * registry store kept under the same temporary root. Started writes Data.cfg and libfile.wlf
 * before it builds and starts the window, because starting it loads both; a test that needs other
 * settings writes them itself in the same order. Commands that open dialogs go through an injected
 * dialog runner, which records, drives or answers each dialog in place of the user. The fake peers
 * mark the tray agent as running, so the messages sent to it are recorded, and TrayAgentMessages
 * reads them back. Select changes the selection and then runs the state update by hand, since it
 * otherwise waits for an idle loop.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "IconSessions.h"
#include "common/LibraryFile.h"
#include "common/MessageCodes.h"
#include "common/PreviewScale.h"
#include "common/Settings.h"
#include "common/gui/CompactCells.h"
#include "common/services/SystemServices.h"
#include "hubmain/LibraryListView.h"
#include "hubmain/TFrmFolder.h"
#include "hubmain/TFrmMain.h"
#include "platform/Bitmap.h"
#include "platform/BmpWriter.h"
#include "platform/MessageNumbers.h"
#include "platform/Registry.h"
#include "tests/gui/FakeLibraryHost.h"
#include "tests/gui/GuiTestMain.h"
#include "tests/gui/LibraryManagerAccess.h"

namespace papyra::hub {
namespace {

// The menu as text: captions with shortcuts after a tab, "-" for separators,
// submenus in brackets.
QString Describe(const QMenu* menu) {
    // Recursion flattens submenus in place; for example, a menu holding a separator and "&Close"
    // with Ctrl+X gives "-|&Close\tCtrl+X".
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            items << "-";
        } else if (action->menu()) {
            items << action->text() + "[" + Describe(action->menu()) + "]";
        } else {
            QString item = action->text();
            if (!action->shortcut().isEmpty()) item += "\t" + action->shortcut().toString();
            items << item;
        }
    }
    return items.join("|");
}

LibraryEntry Entry(const std::string& name, const std::string& folder = "/pictures/") {
    LibraryEntry entry;
    entry.caption = name;
    entry.cells = {"800*600", "Large", "Truecolor", "Auto", "Auto", folder};
    // Icon and every cell but the path are fixed, so rows differ only by caption and folder.
    entry.icon = 2;
    return entry;
}

class TFrmMainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mTemp.isValid());
        mRoot = mTemp.path().toStdString() + "/";
        std::filesystem::create_directories(mRoot + "data");
        mFolders = {mRoot + "data/", mRoot + "program/"};
        // The real registry in a private configuration home.
        mFakes.services.registry = std::make_unique<SystemRegistryStore>(mRoot + "config");
        mFakes.registry = nullptr;
        ::unsetenv("DISPLAY");
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }

    // A started window over a library of the given file names.
    std::unique_ptr<TFrmMain> Started(const std::vector<std::string>& names, bool tips = false) {
        TSettingsData settings{};
        DefaultSettings(settings);
        settings.ShowTipsOnStartup = tips;
        // The settings must be on disk before the window is constructed, as it reads them when
        // started.
        SaveSettings(settings, mFolders.data + "Data.cfg");
        std::vector<LibraryEntry> entries;
        for (const std::string& name : names) entries.push_back(Entry(name));
        VectorLibraryRows rows(entries);
        SaveLibraryFile(mFolders.data + "libfile.wlf", rows);
        auto window = std::make_unique<TFrmMain>(mFolders, mFakes.services, &mHost);
        window->create();
        return window;
    }

    void Select(TFrmMain& window, const std::vector<int>& rows) {
        // Changing the selection alone does not refresh the enabled states or the status bar until
        // the state update runs.
        SelectRows(window.manager(), rows);
        window.Action_UpdateStateExecute();
    }

    QTemporaryDir mTemp;
    std::string mRoot;
    LibraryManager::Folders mFolders;
    FakeLibraryHost mHost;
    // A running tray agent, which takes the window's messages.
    FakeServices mFakes = [] {
        FakeServices fakes = MakeFakeServices();
        fakes.peers->running.insert(kFlicksetTitle);
        return fakes;
    }();
};

TEST_F(TFrmMainTest, MenusHaveTheirCaptionsShortcutsAndOrder) {
    auto window = Started({});
    QStringList menus;
    for (QAction* item : window->mainMenuBar()->actions()) {
        menus << item->text() + "[" + Describe(item->menu()) + "]";
    }
    // Ampersands mark access keys, so they are part of each expected caption.
    EXPECT_EQ(menus.join("\n").toStdString(),
              "&File[&Save wallpaper library|&Launch Flickset|-|&Close\tCtrl+X]\n"
              "&Settings[&Options|&Grouping|&Display|&Inscription|&Hotkeys|&Miscellaneous]\n"
              "&Tools[Set as &wallpaper\tCtrl+W|Wallpaper = &none\tCtrl+N|-|"
              "&Hide/Show desktop icons|&Rebuild icon cache|Make icons &transparent|-|"
              "Wallpaper &properties[&Windows desktop|IE &Active Desktop]|"
              "&Change display settings[&Display properties|-|&Small 640*480|"
              "&Medium 800*600|&Large 1024*768|&Extra 1152*864]]\n"
              "St&yle[Menu &shadow|-|&Slide|&Fade|&Unfold|&None]\n"
              "&Help[&Help topics\tF1|&License|&Tips\tCtrl+T|-|Home&page|&Feedback|&Support|-|"
              "&About]");
    // The order matches the indexes 0 to 5 used by dropDownButton and dropDownMenu.
    const char* const dropDowns[] = {
        "Add[Add files from &disk|Add from library &file|-|Using &Seekwell]",
        "Del[Delete &selected entries|Delete &unselected entries|Delete &all entries|-|"
        "Using Seek&well]",
        "Sel[&Select all|&Deselect all|&Invert selection]",
        "Lib[&Open library file|&Save library file|-|&Update library|&Library statistics|-|"
        "Library &help]",
        "Sort[Sort by image &format|Sort by file&name|Sort by &dimensions|Sort by &grouping|"
        "Sort by &colors|Sort by &inscription|Sort by disp&lay|Sort by &path|-|&Reverse order]",
        "Entry[&Customize entry|Set as &wallpaper\tCtrl+W|-|Shell &edit|Shell &open|-|Pixmend]",
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(
            (window->dropDownButton(i)->text() + "[" + Describe(window->dropDownMenu(i)) + "]")
                .toStdString(),
            dropDowns[i]);
    }
    EXPECT_EQ(Describe(window->listMenu()).toStdString(),
              "&Rename|&Delete file(s)|-|&Copy to ..|&Move to ..");
    EXPECT_EQ(window->windowTitle().toStdString(), kHubwiseTitle);
    for (HubAction id : {HubAction::SetWallpaper, HubAction::AddFiles, HubAction::SortPath}) {
        EXPECT_FALSE(window->action(id)->toolTip().isEmpty()) << RowOf(id).name;
    }
}

TEST_F(TFrmMainTest, ListHasItsColumnsWithWidthsAndMinimumWidths) {
    auto window = Started({"a.jpg"});
    QHeaderView* header = window->listView()->horizontalHeader();
    const char* const captions[] = {"Filename",    "Dimensions", "Grouping", "Colors",
                                    "Inscription", "Display",    "Path"};
    const int widths[] = {80, 70, 60, 60, 65, 60, 190};
    const int minimums[] = {60, 70, 60, 50, 65, 50, 50};
    // Asking for 10 pixels is clamped to the minimum: Filename goes from 80 to 60, and Dimensions
    // stays at 70 because its minimum equals its width.
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(window->manager().model().headerData(column, Qt::Horizontal).toString(),
                  captions[column]);
        EXPECT_EQ(header->sectionSize(column), widths[column]);
        header->resizeSection(column, 10);
        EXPECT_EQ(header->sectionSize(column), minimums[column]) << captions[column];
    }
    // No cell may be edited in place; changes go through commands and dialogs.
    EXPECT_EQ(
        window->manager().model().flags(window->manager().model().index(0, 0)) & Qt::ItemIsEditable,
        Qt::NoItemFlags);
}

TEST_F(TFrmMainTest, StartShowsTheWindowBeforeTipsAndLibraryAndRestoresTheStyle) {
    TSettingsData settings{};
    DefaultSettings(settings);
    settings.MenuShadow = true;
    settings.MenuAnimation = 4;
    settings.AllowPreview = false;
    settings.StretchPreview = true;
    SaveSettings(settings, mFolders.data + "Data.cfg");
    std::vector<LibraryEntry> entries{Entry("a.jpg")};
    VectorLibraryRows rows(entries);
    SaveLibraryFile(mFolders.data + "libfile.wlf", rows);

    // The tips come up over a visible window and an empty list.
    TFrmMain watched(mFolders, mFakes.services, &mHost);
    bool visible = false;
    // Starts at 99 so that the 0 seen later proves the runner ran while the list was still empty.
    std::size_t rowsAtTips = 99;
    QStringList dialogs;
    // Returning 0 makes each dialog count as closed without OK.
    watched.setDialogRunner([&](QDialog& dialog) {
        visible = watched.isVisible();
        rowsAtTips = watched.manager().rowCount();
        dialogs << dialog.objectName();
        return 0;
    });
    watched.create();
    EXPECT_TRUE(visible);
    EXPECT_EQ(rowsAtTips, 0u);
    // Only the tips dialog opens, because Started is not used here and tips stay on in these
    // settings.
    EXPECT_EQ(dialogs, QStringList{"FrmTips"});
    EXPECT_EQ(watched.manager().rowCount(), 1u);
    EXPECT_TRUE(watched.action(HubAction::MenuShadow)->isChecked());
    // A stored MenuAnimation of 4 checks Fade, and None stays unchecked.
    EXPECT_TRUE(watched.action(HubAction::Fade)->isChecked());
    EXPECT_FALSE(watched.action(HubAction::None)->isChecked());
    EXPECT_FALSE(watched.allowPreviewBox()->isChecked());
    EXPECT_TRUE(watched.stretchBox()->isChecked());
    EXPECT_TRUE(mFakes.messages->shown.empty());
}

// At the specified 80 pixels the Filename column shows an 8.3-style name
// whole beside its icon; the Dimensions column a screen size.
TEST_F(TFrmMainTest, FilenameColumnShowsAnEightDotThreeNameWhole) {
    auto window = Started({"img0544.jpg"});
    LibraryListView* list = window->listView();
    ASSERT_NE(dynamic_cast<CompactItemDelegate*>(list->itemDelegate()), nullptr);
    window->show();
    QApplication::processEvents();
    struct Case {
        int column;
        QString text;
    } const cases[] = {{0, "img0544.jpg"}, {0, "sunset01.jpg"}, {1, "1280*1024"}};
    for (const Case& c : cases) {
        const QModelIndex cell = window->manager().model().index(0, c.column);
        const bool icon = !cell.data(Qt::DecorationRole).isNull();
        EXPECT_EQ(icon, c.column == 0);
        // Only column 0 carries an icon, so its text room is narrower than the cell.
        const QRect room = CompactCellLayout::Of(list->visualRect(cell), icon).text;
        EXPECT_LE(list->fontMetrics().horizontalAdvance(c.text), room.width())
            << c.text.toStdString() << " in " << room.width();
    }
    // The column keeps its width (less the grid line).
    EXPECT_GE(list->visualRect(window->manager().model().index(0, 0)).width(), 79);
}

TEST_F(TFrmMainTest, DialogCommandsHandTheirDialogsTheWindowsRowsAndSettings) {
    auto window = Started({"a.jpg", "b.jpg"});
    Select(*window, {1});
    QStringList seen;
    int tipShown = 0;
    // The runner plays the user's part for each dialog by its object name and returns the dialog's
    // own result.
    window->setDialogRunner([&seen, &tipShown](QDialog& dialog) {
        dialog.show();
        const QString name = dialog.objectName();
        auto click = [&dialog](const char* control) {
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(control), Qt::LeftButton);
        };
        if (name == "FrmCustomize") {
            click("RdBtnInscCust");
            QTest::keyClicks(dialog.findChild<QLineEdit*>("EdtInsc"), "Hi");
            click("BtnOK");
        } else if (name == "FrmStatistics") {
            seen << dialog.findChild<QLabel*>("LblTotal")->text();
        } else if (name == "FrmTips") {
            // The first three characters of the title give the tip's number, "1. " here, since
            // TipIndex was set to -1 below.
            seen << dialog.findChild<QLabel*>("LblTitle")->text().left(3);
            // The second speed button moves on to the next tip, and unticking ChkShow turns off
            // tips at startup.
            click("SpeedButton2");
            click("ChkShow");
            // The number before the dot is the last tip shown, for example 2 from "2. …".
            tipShown = dialog.findChild<QLabel*>("LblTitle")->text().section('.', 0, 0).toInt();
        }
        seen << name;
        dialog.close();
        return dialog.result();
    });

    EXPECT_TRUE(window->execute(HubAction::CustomizeEntry));
    // Appending "Hi" sets the inscription cell of the selected row 1 only; row 0 keeps "Auto".
    EXPECT_EQ(window->manager().model().rowAt(1).cells[3], "(Append) Hi");
    EXPECT_EQ(window->manager().model().rowAt(0).cells[3], "Auto");
    EXPECT_TRUE(window->execute(HubAction::ShowStatistics));
    EXPECT_TRUE(window->execute(HubAction::About));

    // The tips continue after the stored index and hand index and flag back.
    LibraryManagerTestAccess::settings(window->manager()).TipIndex = -1;
    LibraryManagerTestAccess::settings(window->manager()).ShowTipsOnStartup = true;
    EXPECT_TRUE(window->execute(HubAction::ShowTips));
    // The tip shown last (2, or 1 again with a single tip) is stored 0-based.
    EXPECT_GE(tipShown, 1);
    EXPECT_EQ(window->manager().settings().TipIndex, tipShown - 1);
    EXPECT_FALSE(window->manager().settings().ShowTipsOnStartup);
    EXPECT_EQ(seen, (QStringList{"FrmCustomize", "Total files: 2", "FrmStatistics", "FrmAbout",
                                 "1. ", "FrmTips"}));
}

TEST_F(TFrmMainTest, StateUpdateEnablesByRowsAndSelectionAndFillsTheStatusBar) {
    auto window = Started({});
    EXPECT_EQ(window->statusPanel(0)->text(), "Selected: 0");
    EXPECT_EQ(window->statusPanel(1)->text(), "Total: 0");
    EXPECT_FALSE(window->action(HubAction::SortPath)->isEnabled());
    EXPECT_FALSE(window->action(HubAction::EmptyLibrary)->isEnabled());
    // Pixmend does not depend on rows, so it is enabled even with an empty library.
    EXPECT_TRUE(window->action(HubAction::Pixmend)->isEnabled());

    LibraryManagerTestAccess::rows(window->manager()).append(Entry("a.jpg"));
    LibraryManagerTestAccess::rows(window->manager()).append(Entry("b.jpg"));
    QApplication::processEvents();  // the state update runs when the loop is idle
    EXPECT_EQ(window->statusPanel(1)->text(), "Total: 2");
    EXPECT_TRUE(window->action(HubAction::SortPath)->isEnabled());
    // Rows alone do not enable SetWallpaper; it needs a selected row.
    EXPECT_FALSE(window->action(HubAction::SetWallpaper)->isEnabled());

    window->manager().viewSelection().select(
        window->manager().model().index(1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QApplication::processEvents();
    EXPECT_EQ(window->statusPanel(0)->text(), "Selected: 1");
    EXPECT_TRUE(window->action(HubAction::SetWallpaper)->isEnabled());
    EXPECT_TRUE(window->action(HubAction::RenameFile)->isEnabled());

    // The list's menu brings the states up to date before it opens.
    window->manager().selectAll();
    // Emitting the signal directly opens the list menu at that point.
    window->listView()->customContextMenuRequested(QPoint(5, 5));
    // With every row selected, Rename is off, as it takes one file, while Copy stays on.
    EXPECT_FALSE(window->action(HubAction::RenameFile)->isEnabled());
    EXPECT_TRUE(window->action(HubAction::CopyFilesTo)->isEnabled());
    // The menu is hidden so that it does not stay open after the test.
    window->listMenu()->hide();
}

TEST_F(TFrmMainTest, HidingIconsIsDisabledWithItsReasonWhereTheSessionCannot) {
    for (const test::IconSession& c : test::kIconSessions) {
        // The session object lives for one pass of the loop, so each window is started under that
        // case's environment.
        const test::InIconSession session(c);
        auto window = Started({});
        QAction* icons = window->action(HubAction::HideOrShowIcons);
        QApplication::processEvents();  // the state update
        EXPECT_EQ(icons->isEnabled(), c.enabled) << c.session << " " << c.desktop;
        if (c.enabled) {
            EXPECT_EQ(icons->toolTip(), "Hide or show the desktop icons");
        } else {
            EXPECT_TRUE(icons->toolTip().startsWith("Not available: "))
                << icons->toolTip().toStdString();
            EXPECT_EQ(icons->statusTip(), icons->toolTip());
            // A disabled action also refuses to run when executed directly.
            EXPECT_FALSE(window->execute(HubAction::HideOrShowIcons));
        }
    }
}

TEST_F(TFrmMainTest, ListKeysRunTheirActionsWithExactShiftStates) {
    auto window = Started({"a.jpg", "b.jpg", "c.jpg"});
    QStringList dialogs;
    window->setDialogRunner([&dialogs](QDialog& dialog) {
        dialogs << dialog.objectName();
        return 0;
    });
    LibraryListView* list = window->listView();
    list->setFocus();
    // Ctrl+Shift+A must not count as Ctrl+A, so nothing is selected yet.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->manager().selectedCount(), 0u);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->manager().selectedCount(), 3u);

    Select(*window, {1});
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    // Shift+Delete deletes files, not entries: it asks first, and anything but Yes keeps all.
    EXPECT_EQ(window->manager().rowCount(), 3u);
    // No answer is queued, so the confirmation is not Yes and no file or row is removed.
    ASSERT_EQ(mFakes.messages->shown.size(), 1u);
    EXPECT_TRUE(mFakes.messages->shown[0].code == kMessageConfirmDeleteFiles ||
                mFakes.messages->shown[0].code == kMessageConfirmRecycleFiles);
    // Plain Delete removes the selected entry, b.jpg, without touching files.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Captions(window->manager()), "a.jpg,c.jpg");

    // With nothing selected Delete and Enter do nothing.
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->manager().rowCount(), 2u);
    // An empty selection sends no notice to the host and opens no dialog.
    EXPECT_EQ(mHost.notices.size(), 0u);
    EXPECT_TRUE(dialogs.isEmpty());
    Select(*window, {0});
    // Enter on one selected row opens the customize dialog for it.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialogs, QStringList{"FrmCustomize"});
}

TEST_F(TFrmMainTest, RemovingUnselectedEntriesKeepsTheSelectedOnesUnselected) {
    auto window = Started({"a", "b", "c", "d"});
    Select(*window, {1, 2});
    EXPECT_TRUE(window->execute(HubAction::RemoveUnselected));
    // Rows a and d go, and the kept rows b and c end up unselected.
    EXPECT_EQ(Captions(window->manager()), "b,c");
    EXPECT_EQ(window->manager().selectedCount(), 0u);
    // With nothing selected every row goes, without a question.
    window->Action_UpdateStateExecute();
    EXPECT_TRUE(window->execute(HubAction::RemoveUnselected));
    EXPECT_EQ(window->manager().rowCount(), 0u);
    EXPECT_TRUE(mFakes.messages->shown.empty());
}

// A right click must not open the menu; a left click places it under the button.
TEST_F(TFrmMainTest, DropDownMenusOpenUnderTheButtonOnALeftClickOnly) {
    auto window = Started({"a", "b"});
    window->move(40, 30);
    QApplication::processEvents();
    for (int i = 0; i < 6; ++i) {
        QToolButton* button = window->dropDownButton(i);
        QMenu* menu = window->dropDownMenu(i);
        QTest::mouseClick(button, Qt::RightButton);
        EXPECT_FALSE(menu->isVisible()) << i;
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(menu->isVisible()) << i;
        // The menu's top-left is the button's bottom row in screen coordinates, so it overlaps the
        // button by one pixel.
        EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height() - 1))) << i;
        menu->hide();
    }
}

TEST_F(TFrmMainTest, LocatorSelectsTheFirstMatchAndKeepsTheFocus) {
    auto window = Started({"beach.jpg", "Sunset.jpg", "sun.jpg"});
    QLineEdit* locator = window->locator();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // The hint text stands in the edit while it has no focus and is cleared when focus arrives.
    EXPECT_EQ(locator->text(), "Quick locator");
    locator->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(locator->hasFocus());
    EXPECT_EQ(locator->text(), "");
    QTest::keyClicks(locator, "su");
    // "su" matches "Sunset.jpg" at row 1 before "sun.jpg" at row 2, regardless of case.
    QTest::keyClick(locator, Qt::Key_Return);
    EXPECT_EQ(window->manager().selectedRows(), std::vector<std::size_t>{1});
    EXPECT_EQ(window->listView()->currentIndex().row(), 1);
    EXPECT_TRUE(locator->hasFocus());

    locator->setText("zz");
    QTest::keyClick(locator, Qt::Key_Return);
    // With no match the earlier selection stays as it was.
    EXPECT_EQ(window->manager().selectedRows(), std::vector<std::size_t>{1});

    window->listView()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(locator->text(), "Quick locator");
}

TEST_F(TFrmMainTest, ColumnClicksSortAscendingEveryTime) {
    auto window = Started({"b.jpg", "a.jpg", "c.jpg"});
    // The two rows get different folders so that sorting by path differs from sorting by name.
    LibraryManagerTestAccess::rows(window->manager()).replaceAt(0, Entry("b.jpg", "/z/"));
    LibraryManagerTestAccess::rows(window->manager()).replaceAt(2, Entry("c.jpg", "/a/"));
    QHeaderView* header = window->listView()->horizontalHeader();
    header->sectionClicked(6);
    // Column 6 is Path: /a/ for c, /pictures/ for a and /z/ for b gives c, a, b; a second click
    // keeps that ascending order.
    EXPECT_EQ(Captions(window->manager()), "c.jpg,a.jpg,b.jpg");
    header->sectionClicked(6);
    EXPECT_EQ(Captions(window->manager()), "c.jpg,a.jpg,b.jpg");
    header->sectionClicked(0);
    EXPECT_EQ(Captions(window->manager()), "a.jpg,b.jpg,c.jpg");
    // Reverse flips the current name order to c, b, a.
    EXPECT_TRUE(window->execute(HubAction::SortReverse));
    EXPECT_EQ(Captions(window->manager()), "c.jpg,b.jpg,a.jpg");
}

// Home and End, with or without Ctrl, select the first or the last entry and
// nothing else, as in a list view (PgUp and PgDn already do).
TEST_F(TFrmMainTest, HomeAndEndSelectTheFirstAndLastRow) {
    auto window = Started({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    LibraryListView* list = window->listView();
    list->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } const cases[] = {
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_End, Qt::NoModifier, 3},
        {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, 3},
    };
    for (const Case& c : cases) {
        Select(*window, {1, 2});
        // Moving the current index can change the selection, so rows 1 and 2 are selected again
        // after it.
        list->setCurrentIndex(window->manager().model().index(1, 2));
        Select(*window, {1, 2});
        QTest::keyClick(list, c.key, c.modifiers);
        EXPECT_EQ(window->manager().selectedCount(), 1u) << c.key << c.modifiers;
        EXPECT_TRUE(window->manager().selection().isRowSelected(c.row)) << c.key << c.modifiers;
        EXPECT_EQ(list->currentIndex().row(), c.row) << c.key << c.modifiers;
    }
}

TEST_F(TFrmMainTest, BusyModeIsRestoredAfterAFailedLoad) {
    auto window = Started({"a.jpg"});
    // The host hands this missing path to the open command as the user's choice.
    mHost.libraryChoices = {mRoot + "missing.wlf"};
    ASSERT_TRUE(window->execute(HubAction::OpenLibraryFile));
    // The failure is reported with code 6 and the path.
    EXPECT_EQ(mFakes.messages->shown.back(), Shown(6, mRoot + "missing.wlf"));
    EXPECT_EQ(window->manager().rowCount(), 0u);
    // Everything the busy mode switched on is back off after the failed load: the window is
    // enabled, the progress bar is hidden and at 0, and no override cursor remains.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(window->busy());
    EXPECT_FALSE(window->progressBar()->isVisible());
    EXPECT_EQ(window->progressBar()->value(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TFrmMainTest, PreviewShowsOneSelectedRowOnlyWhileAllowed) {
    // A 40 by 30 bitmap is written under the temporary root, and row 0 is then pointed at that
    // folder so the picture can be read.
    std::ofstream(mRoot + "pic.bmp", std::ios::binary) << EncodeBmp(Bitmap(40, 30));
    auto window = Started({"pic.bmp", "other.bmp"});
    LibraryManagerTestAccess::rows(window->manager()).replaceAt(0, Entry("pic.bmp", mRoot));
    ASSERT_TRUE(window->allowPreviewBox()->isChecked());
    auto shown = [&] { return !window->previewImage()->pixmap().isNull(); };

    Select(*window, {0});
    EXPECT_TRUE(shown());
    EXPECT_TRUE(window->previewLabel()->isHidden());
    // A second row with Ctrl clears the preview; deselecting it again leaves it cleared.
    window->manager().viewSelection().select(
        window->manager().model().index(1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(window->previewLabel()->isHidden());
    window->manager().viewSelection().select(
        window->manager().model().index(1, 0),
        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_FALSE(shown());
    // An unreadable picture shows the label; so does a selection with preview off.
    Select(*window, {1});
    EXPECT_FALSE(shown());
    EXPECT_FALSE(window->previewLabel()->isHidden());
    window->allowPreviewBox()->setChecked(false);
    Select(*window, {0});
    EXPECT_FALSE(shown());

    // Rows removed inside a batch (as Seekwell's remove pass does) end as one
    // reset of the list: no row is selected then, and no preview is shown.
    window->allowPreviewBox()->setChecked(true);
    Select(*window, {0});
    ASSERT_TRUE(shown());
    {
        const RowBatch batch(window->manager().searchRows());
        // Row 0 is removed while the batch is open; the checks below run after the batch has
        // ended.
        window->manager().searchRows().removeRowSet({0});
    }
    EXPECT_EQ(window->manager().selectedCount(), 0u);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(window->previewLabel()->isHidden());
}

// The two boxes take effect at the next idle moment, with the same row still
// selected: no selection change is needed.
TEST_F(TFrmMainTest, PreviewFollowsKeepAspectAndStretchWithoutASelectionChange) {
    std::ofstream(mRoot + "pic.bmp", std::ios::binary) << EncodeBmp(Bitmap(40, 30));
    auto window = Started({"pic.bmp"});
    LibraryManagerTestAccess::rows(window->manager()).replaceAt(0, Entry("pic.bmp", mRoot));
    const QSize bounds = window->findChild<QFrame*>("Bevel1")->size();
    struct Case {
        bool keepAspect, stretch;
        QSize shown;
    } const cases[] = {
        {false, false, {40, 30}},
        {true, true, PreviewSize({40, 30}, bounds, true, true)},
        {false, true, bounds},
        {true, false, {40, 30}},
        {true, true, PreviewSize({40, 30}, bounds, true, true)},
    };
    // Both boxes start off so that the first case sees the picture at its own size.
    window->keepAspectBox()->setChecked(false);
    window->stretchBox()->setChecked(false);
    Select(*window, {0});
    for (const Case& c : cases) {
        window->keepAspectBox()->setChecked(c.keepAspect);
        window->stretchBox()->setChecked(c.stretch);
        // Processing events runs the idle update that rescales the preview.
        QApplication::processEvents();
        EXPECT_EQ(window->previewImage()->pixmap().size(), c.shown) << c.keepAspect << c.stretch;
    }
    // Guards the table: if the fitted size equalled the natural size, the aspect cases could not
    // tell the two apart.
    EXPECT_NE(PreviewSize({40, 30}, bounds, true, true), QSize(40, 30));
}

TEST_F(TFrmMainTest, ClosingWritesSettingsAutostartAndLibrary) {
    auto window = Started({"a.jpg", "b.jpg"});
    window->keepAspectBox()->setChecked(false);
    window->stretchBox()->setChecked(true);
    // MenuShadow starts off, so one trigger turns it on; Slide is then written as animation 3.
    window->action(HubAction::MenuShadow)->trigger();
    window->action(HubAction::Slide)->trigger();
    Select(*window, {0});
    ASSERT_TRUE(window->execute(HubAction::RemoveSelected));
    window->close();

    TSettingsData written{};
    LoadSettings(written, mFolders.data + "Data.cfg");
    EXPECT_FALSE(written.KeepPreviewAspect);
    EXPECT_TRUE(written.StretchPreview);
    EXPECT_TRUE(written.MenuShadow);
    EXPECT_EQ(written.MenuAnimation, 3);
    std::vector<LibraryEntry> expected{Entry("b.jpg")};
    VectorLibraryRows rows(expected);
    std::ifstream library(mFolders.data + "libfile.wlf", std::ios::binary);
    // The library file must hold exactly the remaining row, b.jpg, byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(library), {}), LibraryText(rows));
    Registry registry(mRoot + "config");
    // Closing registers the tray tool under the program folder for autostart and asks the agent to
    // reload the library.
    EXPECT_EQ(registry.readString(kRunKey, "Papyra"), mFolders.program + "traytool");
    EXPECT_EQ(TrayAgentMessages(mFakes), std::vector<SuiteMessage>{SuiteMessage::WM_RELOADLIBRARY});
}

TEST_F(TFrmMainTest, SettingsOpenOnTheChosenPageAndSaveSpreadsTheRecord) {
    auto window = Started({"a.jpg", "b.jpg"});
    LibraryManagerTestAccess::rows(window->manager()).replaceAt(1, [] {
        LibraryEntry own = Entry("b.jpg");
        own.cells = {"1600*1200", "Large", "Truecolor", "Hi", "Tiled", "/pictures/"};
        return own;
    }());
    std::vector<int> pages;
    std::function<void(QDialog&)> act;
    // The runner records the tab page each settings dialog opens on and lets act, when set, change
    // and save it.
    window->setDialogRunner([&](QDialog& dialog) {
        pages.push_back(dialog.findChild<QTabWidget*>("Pages")->currentIndex());
        dialog.show();
        if (act) act(dialog);
        dialog.close();
        return dialog.result();
    });

    // The big button opens page 0 until a menu item chose another, then that one.
    ASSERT_TRUE(window->execute(HubAction::ShowSettings));
    ASSERT_TRUE(window->execute(HubAction::Hotkeys));
    ASSERT_TRUE(window->execute(HubAction::ShowSettings));
    ASSERT_TRUE(window->execute(HubAction::Grouping));
    // ShowSettings opens page 0 at first, then reuses whatever page a menu item last chose: 4
    // after Hotkeys and 1 after Grouping.
    EXPECT_EQ(pages, (std::vector<int>{0, 4, 4, 1}));
    EXPECT_TRUE(TrayAgentMessages(mFakes).empty());  // closed without Save: nothing happens

    // Save: Data.cfg, the agent told, every row regrouped and nothing else changed.
    act = [](QDialog& dialog) {
        auto* width = dialog.findChild<QSpinBox*>("SpinWidth");
        width->selectAll();
        QTest::keyClicks(width, "1000");
        // BitBtn1 saves the dialog, which writes Data.cfg, tells the agent and regroups the rows.
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("BitBtn1"), Qt::LeftButton);
    };
    ASSERT_TRUE(window->execute(HubAction::ShowSettings));
    EXPECT_EQ(pages.back(), 1);
    TSettingsData written{};
    LoadSettings(written, mFolders.data + "Data.cfg");
    EXPECT_EQ(written.Display.MinWidth, 1000);
    EXPECT_EQ(TrayAgentMessages(mFakes),
              std::vector<SuiteMessage>{SuiteMessage::WM_RELOADSETTINGS});
    // With a minimum width of 1000, the 800*600 row becomes "Small", while the 1600*1200 row stays
    // "Large" and keeps its own inscription and display.
    EXPECT_EQ(window->manager().model().rowAt(0).cells,
              (std::array<std::string, 6>{"800*600", "Small", "Truecolor", "Auto", "Auto",
                                          "/pictures/"}));
    EXPECT_EQ(window->manager().model().rowAt(1).cells,
              (std::array<std::string, 6>{"1600*1200", "Large", "Truecolor", "Hi", "Tiled",
                                          "/pictures/"}));

    // A settings file that cannot be written: silent, the agent not told, the
    // rows not regrouped, the window's record keeps the new values.
    std::filesystem::remove(mFolders.data + "Data.cfg");
    // A directory in place of the settings file makes the write fail.
    std::filesystem::create_directory(mFolders.data + "Data.cfg");
    act = [](QDialog& dialog) {
        auto* width = dialog.findChild<QSpinBox*>("SpinWidth");
        width->selectAll();
        QTest::keyClicks(width, "700");
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("BitBtn1"), Qt::LeftButton);
    };
    ASSERT_TRUE(window->execute(HubAction::ShowSettings));
    EXPECT_EQ(window->manager().settings().Display.MinWidth, 700);
    // The count stays at the one message from the earlier save.
    EXPECT_EQ(TrayAgentMessages(mFakes).size(), 1u);
    EXPECT_EQ(window->manager().model().rowAt(0).cells[1], "Small");
    EXPECT_TRUE(mFakes.messages->shown.empty());
}

TEST_F(TFrmMainTest, RenameAndCopyRunTheirDialogsThroughTheWindow) {
    auto window = Started({});
    const std::string pictures = mRoot + "pictures/";
    std::filesystem::create_directories(pictures);
    for (const char* name : {"Sunset.jpg", "b.jpg"}) {
        std::ofstream(pictures + name) << name;
        LibraryManagerTestAccess::rows(window->manager()).append(Entry(name, pictures));
    }
    const std::string destination = mRoot + "new/deeper";
    QStringList dialogs;
    window->setDialogRunner([&](QDialog& dialog) {
        dialogs << dialog.objectName();
        if (auto* box = qobject_cast<QInputDialog*>(&dialog)) {
            EXPECT_EQ(box->textValue(), "Sunset");
            box->setTextValue(QStringLiteral("Dusk"));
            // int{} gives every return in this lambda the same int type.
            return int{QDialog::Accepted};
        }
        auto* chooser = qobject_cast<TFrmFolder*>(&dialog);
        if (!chooser) return int{QDialog::Rejected};
        chooser->pathEdit()->setText(QString::fromStdString(destination));
        chooser->okButton()->click();
        return dialog.result();
    });
    Select(*window, {0});
    // F2 renames the selected file; the box offers the name without its extension, and the
    // extension is kept on the new name.
    QTest::keyClick(window->listView(), Qt::Key_F2);
    EXPECT_EQ(Captions(window->manager()), "Dusk.jpg,b.jpg");
    EXPECT_TRUE(std::filesystem::exists(pictures + "Dusk.jpg"));

    Select(*window, {0, 1});
    // The queued Yes answers the chooser's question about creating the missing destination.
    mFakes.messages->answers = {kIdYes};  // create the missing folders
    ASSERT_TRUE(window->execute(HubAction::CopyFilesTo));
    EXPECT_EQ(dialogs, (QStringList{"RenameBox", "FrmFolder"}));
    ASSERT_EQ(mFakes.messages->shown.size(), 1u);
    EXPECT_EQ(mFakes.messages->shown[0].code, kMessageConfirmCreateFolder);
    EXPECT_TRUE(std::filesystem::exists(destination + "/Dusk.jpg"));
    EXPECT_TRUE(std::filesystem::exists(destination + "/b.jpg"));
    // After the copy, row 1's path cell names the destination with a trailing slash.
    EXPECT_EQ(window->manager().model().rowAt(1).cells[kCellPath], destination + "/");
}

}  // namespace
}  // namespace papyra::hub

PAPYRA_GUI_TEST_MAIN()
