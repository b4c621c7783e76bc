/*
 * Drives the customize dialog offscreen on a library row made by Row. Controls are found and
 * clicked by object name, so a renamed control fails these tests. The first test checks what the
 * dialog shows when it opens; the others check what reaches the row it was given. OK may change
 * only the inscription and display cells (3 and 4), and Cancel or Escape must change nothing.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "hubmain/TFrmCustomize.h"
#include "tests/gui/GuiTestMain.h"

namespace papyra::hub {
namespace {

// Cells in order are dimensions, grouping, colours, inscription, display and folder, as the labels
// in the first test read them back; the file name field joins the folder with the caption, giving
// "/pictures/sea.jpg".
LibraryEntry Row(const std::string& inscription, const std::string& display, int icon = 2) {
    LibraryEntry row;
    row.caption = "sea.jpg";
    row.cells = {"1024*768", "Large", "Truecolor", inscription, display, "/pictures/"};
    row.icon = icon;
    return row;
}

// A missing control records a failure naming it and returns nullptr.
template <class T>
T* Control(const QDialog& dialog, const char* name) {
    T* control = dialog.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A real mouse click through QTest, so check boxes toggle and radio buttons emit their signals as
// they would for a user.
void Click(const QDialog& dialog, const char* name) {
    QTest::mouseClick(Control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

TEST(CustomizeDialogTest, AnAutomaticEntryOpensWithDefaultsAndItsFileFacts) {
    LibraryEntry row = Row("Auto", "Auto");
    TFrmCustomize dialog(row);
    dialog.show();
    EXPECT_EQ(Control<QLineEdit>(dialog, "EdtFilename")->text(), "/pictures/sea.jpg");
    EXPECT_EQ(Control<QLabel>(dialog, "LblDimensions")->text(), "1024*768");
    EXPECT_EQ(Control<QLabel>(dialog, "LblGrouping")->text(), "Large");
    EXPECT_EQ(Control<QLabel>(dialog, "LblColors")->text(), "Truecolor");
    EXPECT_EQ(Control<QLabel>(dialog, "LblFormat")->text(), "JPEG image");
    EXPECT_TRUE(Control<QRadioButton>(dialog, "RdBtnInscAuto")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "RdBtnDisplayAuto")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(dialog, "EdtInsc")->text(), "");
    EXPECT_FALSE(Control<QLineEdit>(dialog, "EdtInsc")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "ChkAppend")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "ChkAppend")->isEnabled());
    EXPECT_EQ(Control<QComboBox>(dialog, "CmbDisplay")->currentText(), "Centered");
    EXPECT_FALSE(Control<QComboBox>(dialog, "CmbDisplay")->isEnabled());

    // With icon 0 instead of 2 the format label reads "Error", while the dimension and grouping
    // labels still show the cells unchanged.
    LibraryEntry unreadable = Row("Auto", "Auto", 0);
    unreadable.cells[0] = "0*0";
    unreadable.cells[1] = "N/A";
    TFrmCustomize broken(unreadable);
    broken.show();
    EXPECT_EQ(Control<QLabel>(broken, "LblFormat")->text(), "Error");
    EXPECT_EQ(Control<QLabel>(broken, "LblDimensions")->text(), "0*0");
    EXPECT_EQ(Control<QLabel>(broken, "LblGrouping")->text(), "N/A");
}

// Each case opens a row, applies its edit, then presses OK. "(Append) Hello" with the append box
// cleared stores "Hello". A custom inscription left empty stores "(Append) " with the box checked
// and "" with it cleared. Typed text "Auto" with the box cleared is stored as "Auto".
TEST(CustomizeDialogTest, OkWritesExactlyTheInscriptionAndDisplayCells) {
    struct Case {
        const char* inscription;
        const char* display;
        void (*edit)(TFrmCustomize&);
        const char* storedInscription;
        const char* storedDisplay;
    } const cases[] = {
        {"(Append) Hello", "Auto",
         [](TFrmCustomize& d) { Click(d, "ChkAppend"); },  // clear the box
         "Hello", "Auto"},
        {"Auto", "Auto",
         [](TFrmCustomize& d) {
             Click(d, "RdBtnInscCust");
             Click(d, "ChkAppend");
         },
         "", "Auto"},
        {"Auto", "Auto", [](TFrmCustomize& d) { Click(d, "RdBtnInscCust"); }, "(Append) ", "Auto"},
        {"Auto", "Tiled",
         [](TFrmCustomize& d) {
             Click(d, "RdBtnInscCust");
             Click(d, "ChkAppend");
             QTest::keyClicks(Control<QLineEdit>(d, "EdtInsc"), "Auto");
         },
         "Auto", "Tiled"},
        {"Text", "Stretched", [](TFrmCustomize& d) { Click(d, "RdBtnDisplayAuto"); }, "Text",
         "Auto"},
        {"Auto", "Auto",
         [](TFrmCustomize& d) {
             Click(d, "RdBtnDisplayCust");
             // Index 2 of the display list is stored as "Stretched".
             Control<QComboBox>(d, "CmbDisplay")->setCurrentIndex(2);
         },
         "Auto", "Stretched"},
        // The aspect-keeping manners open as chosen and are stored by name.
        {"Auto", "Zoomed",
         [](TFrmCustomize& d) {
             EXPECT_TRUE(Control<QRadioButton>(d, "RdBtnDisplayCust")->isChecked());
             EXPECT_EQ(Control<QComboBox>(d, "CmbDisplay")->currentText(), "Zoomed");
             // Index 4 is stored as "Fitted".
             Control<QComboBox>(d, "CmbDisplay")->setCurrentIndex(4);
         },
         "Auto", "Fitted"},
        {"Auto", "Fitted", [](TFrmCustomize&) {}, "Auto", "Fitted"},
    };
    for (const Case& c : cases) {
        LibraryEntry row = Row(c.inscription, c.display);
        const LibraryEntry before = row;
        TFrmCustomize dialog(row);
        dialog.show();
        c.edit(dialog);
        Click(dialog, "BtnOK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(row.cells[3], c.storedInscription) << c.inscription << " " << c.display;
        EXPECT_EQ(row.cells[4], c.storedDisplay) << c.inscription << " " << c.display;
        // Restoring the two edited cells on a copy and comparing it with the original proves that
        // no other field of the row was touched.
        LibraryEntry others = row;
        others.cells[3] = before.cells[3];
        others.cells[4] = before.cells[4];
        EXPECT_EQ(others, before);
    }
}

TEST(CustomizeDialogTest, CancelAndEscapeLeaveTheRowAsItWas) {
    for (const bool escape : {false, true}) {
        LibraryEntry row = Row("(Append) Hello", "Tiled");
        const LibraryEntry before = row;
        TFrmCustomize dialog(row);
        dialog.show();
        // A stored "(Append) " prefix opens as a custom inscription, with the prefix removed from
        // the text field.
        EXPECT_TRUE(Control<QRadioButton>(dialog, "RdBtnInscCust")->isChecked());
        EXPECT_EQ(Control<QLineEdit>(dialog, "EdtInsc")->text(), "Hello");
        EXPECT_EQ(Control<QComboBox>(dialog, "CmbDisplay")->currentText(), "Tiled");
        Click(dialog, "RdBtnInscAuto");
        Click(dialog, "RdBtnDisplayAuto");
        // Values of disabled controls stay, greyed.
        EXPECT_FALSE(Control<QLineEdit>(dialog, "EdtInsc")->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(dialog, "EdtInsc")->text(), "Hello");
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            Click(dialog, "BtnCancel");
        EXPECT_FALSE(dialog.isVisible());
        // Both ways out leave every field of the row equal to its copy taken before the dialog
        // opened.
        EXPECT_EQ(row, before);
    }
}

}  // namespace
}  // namespace papyra::hub

PAPYRA_GUI_TEST_MAIN()
