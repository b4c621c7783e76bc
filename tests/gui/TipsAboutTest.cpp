/*
 * Drives the tips dialog and the about box as a user would, by clicking their child widgets, found
 * by object name, and by pressing Escape, then checking what the labels show. Each tips test
 * builds TFrmTips from lines of the form "title#text" and sets the stored tip index and start-up
 * flag with setTipState before show. After the dialog closes, the test reads the result back
 * through tipIndex and showAtStartup. The about test passes in a callback and counts its calls to
 * see whether the link was followed.
 */
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "hubmain/TFrmAbout.h"
#include "hubmain/TFrmTips.h"
#include "tests/gui/GuiTestMain.h"

namespace papyra::hub {
namespace {

// Returns what the dialog now shows in the label with this object name, so each navigation step
// can be checked by its visible result.
QString Shown(const TFrmTips& dialog, const char* label) {
    return dialog.findChild<QLabel*>(label)->text();
}

// Looks the control up as QAbstractButton, so the same helper clicks the tool buttons and the
// check box.
void Click(const QDialog& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(button), Qt::LeftButton);
}

// With three tips and a stored index of 2, the next tip wraps to index 0, shown with a 1-based
// number as "1. A". The part after '#' becomes the body text.
TEST(TipsDialogTest, OpensOnTheTipAfterTheStoredOneAndPagesWithWrapAround) {
    TFrmTips dialog({"A#first", "B#second", "C#third"});
    dialog.setTipState(2, true);
    dialog.show();
    EXPECT_EQ(Shown(dialog, "LblTitle"), "1. A");
    EXPECT_EQ(Shown(dialog, "LblText"), "first");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("ChkShow")->isChecked());

    Click(dialog, "SpeedButton1");  // Previous on tip 1: the last
    EXPECT_EQ(Shown(dialog, "LblTitle"), "3. C");
    // SpeedButton2 steps forward with wrap-around: from tip 3 to tip 1, then to tip 2.
    Click(dialog, "SpeedButton2");
    Click(dialog, "SpeedButton2");
    EXPECT_EQ(Shown(dialog, "LblTitle"), "2. B");
    EXPECT_EQ(Shown(dialog, "LblText"), "second");

    // SpeedButton3 closes the dialog. The handed-back index is zero-based (1 for "2. B"), and the
    // start-up flag stays as it was set.
    Click(dialog, "SpeedButton3");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tipIndex(), 1);
    EXPECT_TRUE(dialog.showAtStartup());
}

// A stored -1 opens on the first tip. A title with nothing after '#' gives empty text. A line
// without '#' gives an empty title and the whole line as text, shown as plain text so its markup
// appears literally.
TEST(TipsDialogTest, UntickingShowAndEscapeHandBackTheState) {
    TFrmTips dialog({"Only a title#", "a line without a hash <b>as typed</b>"});
    dialog.setTipState(-1, true);
    dialog.show();
    EXPECT_EQ(Shown(dialog, "LblTitle"), "1. Only a title");
    EXPECT_EQ(Shown(dialog, "LblText"), "");
    Click(dialog, "SpeedButton2");
    EXPECT_EQ(Shown(dialog, "LblTitle"), "2. ");
    EXPECT_EQ(Shown(dialog, "LblText"), "a line without a hash <b>as typed</b>");
    EXPECT_EQ(dialog.findChild<QLabel*>("LblText")->textFormat(), Qt::PlainText);

    // Unticking ChkShow and then closing with Escape still hands back both the index and the new
    // flag.
    Click(dialog, "ChkShow");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.tipIndex(), 1);
    EXPECT_FALSE(dialog.showAtStartup());
}

// A stored 12 against a single tip restarts at tip one, and the check box mirrors the stored
// false. Closing with close() records index 0.
TEST(TipsDialogTest, AStoredIndexPastAShorterFileStartsAgainAtTipOne) {
    TFrmTips dialog({"Error#Please retry or otherwise reinstall the software."});
    dialog.setTipState(12, false);
    dialog.show();
    EXPECT_EQ(Shown(dialog, "LblTitle"), "1. Error");
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("ChkShow")->isChecked());
    dialog.close();
    EXPECT_EQ(dialog.tipIndex(), 0);
}

// Only a click on the link runs the callback and leaves the box open. A click anywhere else, or
// Escape, closes it without calling back.
TEST(AboutBoxTest, TheLinkOpensThePageAndAnyOtherClickCloses) {
    int opened = 0;
    TFrmAbout about(nullptr, [&opened] { ++opened; });
    about.show();
    auto* version = about.findChild<QLabel*>("LblVer");
    auto* link = about.findChild<QLabel*>("LblWebsite");
    EXPECT_EQ(version->text(), "Version 1.1");
    EXPECT_EQ(about.findChild<QLabel*>("LblDate")->text(), "11 Jun 2003");
    EXPECT_FALSE(link->text().isEmpty());
    EXPECT_EQ(link->toolTip(), "Click to visit");

    // Clicks go to whatever lies on top at the point, as for a user.
    QWidget* onLink = about.childAt(link->geometry().center());
    ASSERT_EQ(onLink, link);
    QTest::mouseClick(onLink, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(about.isVisible());

    // The version text lies under the cover: a click there closes the box.
    QWidget* onVersion = about.childAt(version->geometry().center());
    ASSERT_EQ(onVersion, about.findChild<QLabel*>("LblCover"));
    // The click is sent to the cover widget found at that point, not to the version label beneath
    // it.
    QTest::mouseClick(onVersion, Qt::LeftButton, {}, version->geometry().center());
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(opened, 1);

    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace papyra::hub

PAPYRA_GUI_TEST_MAIN()
