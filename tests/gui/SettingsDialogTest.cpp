/*
 * Drives the settings dialog the way a user would and compares the whole settings record it writes
 * back. Edit hands EditSettings a callback that shows the dialog, lets the test work its controls,
 * presses a button and returns the dialog's result. As the tests show, BitBtn1 saves and BitBtn2
 * cancels. The helpers find controls by object name, bring their tab forward first and click where
 * a user would. Questions go to a FakeMessagePresenter, whose scripted answers are used in order.
 * Text prompts take answers from `mTexts` and log what they showed, and tests set a font prompt
 * where they need one.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <deque>

#include "common/MessageCodes.h"
#include "hubmain/HotkeyBox.h"
#include "hubmain/TFrmSettings.h"
#include "platform/ShortcutCode.h"
#include "tests/fakes/FakeServices.h"
#include "tests/gui/GuiTestMain.h"

namespace papyra::hub {
namespace {

// Finds a control by object name; a missing one is reported with its name, and the null is still
// returned.
template <class T>
T* Control(const QDialog& dialog, const char* name) {
    T* control = dialog.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Brings up the page holding the control, as a user clicks its tab first;
// a page's layout is made when the page shows.
void ShowPageOf(const QDialog& dialog, const QWidget* control) {
    // Without a Pages tab widget nothing is switched. Processing events afterwards lets the shown
    // page lay out, so geometry and click points are real.
    auto* tabs = dialog.findChild<QTabWidget*>("Pages");
    for (int page = 0; tabs && page < tabs->count(); ++page)
        if (tabs->widget(page)->isAncestorOf(control)) tabs->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

void Click(const QDialog& dialog, const char* name) {
    auto* button = Control<QAbstractButton>(dialog, name);
    ShowPageOf(dialog, button);
    // A check box or radio button takes clicks on its box and text only.
    const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    // x = 6 falls on the indicator box at the left; other buttons are clicked at their centre.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      boxed ? QPoint(6, button->height() / 2) : button->rect().center());
}

// Types into a number field as a user would, then leaves it.
void Type(const QDialog& dialog, const char* name, const char* text) {
    auto* field = Control<QSpinBox>(dialog, name);
    // Selecting all first makes the typed text replace the value. interpretText then commits it as
    // leaving the field would, so the range applies: 5000 typed into SpinWidth becomes 2000.
    field->selectAll();
    QTest::keyClicks(field, text);
    field->interpretText();
}

// Reduces the shown messages to their codes, in order, for comparison with a vector.
std::vector<int> Codes(const FakeMessagePresenter& messages) {
    std::vector<int> codes;
    for (const auto& shown : messages.shown) codes.push_back(shown.code);
    return codes;
}

QStringList Items(const QDialog& dialog) {
    QStringList items;
    // Reads the inscription list's lines from top to bottom.
    const auto* list = Control<QListWidget>(dialog, "LstInsc");
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

TSettingsData Defaults() {
    // Value-initialised first, so any field DefaultSettings leaves alone stays zero or empty and
    // comparisons stay exact.
    TSettingsData settings{};
    DefaultSettings(settings);
    return settings;
}

// A dialog with answers for its boxes, input boxes and font dialog.
class SettingsDialogTest : public ::testing::Test {
  protected:
    SettingsDialogTest() : mDialog(mMessages) {
        // Every text prompt is logged as "title|prompt|text" and answered with the next queued
        // text; an empty queue answers nullopt, as a cancelled prompt would.
        mDialog.setTextPrompt([this](const QString& title, const QString& prompt,
                                     const QString& text) -> std::optional<QString> {
            mPrompts << title + "|" + prompt + "|" + text;
            if (mTexts.empty()) return std::nullopt;
            QString answer = mTexts.front();
            mTexts.pop_front();
            return answer;
        });
    }

    // Opens the record, lets `act` work the controls, then presses `button`.
    int Edit(TSettingsData& settings, const std::function<void(QDialog&)>& act,
             const char* button = "BitBtn1") {
        // Edit returns what EditSettings returns; the tests expect that to be the result of the
        // button pressed here.
        return mDialog.EditSettings(settings, [&](QDialog& dialog) {
            dialog.show();
            act(dialog);
            Click(dialog, button);
            return dialog.result();
        });
    }

    // Declared before mDialog, which is built with it and so needs it to exist first.
    FakeMessagePresenter mMessages;
    TFrmSettings mDialog;
    // Answers for text prompts, taken from the front.
    std::deque<QString> mTexts;
    QStringList mPrompts;
};

TEST_F(SettingsDialogTest, SaveWritesBackExactlyTheDialogsFieldsAndCancelNothing) {
    TSettingsData settings{};
    settings.ChangerMode = 1;
    settings.IntervalSeconds = 3725;
    settings.Sequence = 2;
    settings.Display = {false, true, 1, 0, 2, 800, 600, false};
    TInscriptionSettings& inscription = settings.Inscription;
    inscription = {"DejaVu Sans", 0x0B, 0x00123456, 2, 18, 7, 9, 2, true, false, true, 33, 44, {}};
    inscription.Lines = {"[Filename]", "a text", "[Calendar]"};
    settings.HotkeyChange = 0x4000 | 0x70;  // Ctrl+F1
    settings.HotkeyHideIcons = 0x2000 | 'Q';
    settings.HideIconsOnStartup = true;
    settings.LaunchTrayAgentOnStartup = true;
    settings.ShowGridlines = true;
    // Fields the dialog does not own.
    settings.AllowPreview = true;
    settings.KeepPreviewAspect = true;
    settings.TipIndex = 42;
    settings.MenuShadow = true;
    settings.MenuAnimation = 3;

    // Edited through a copy so that `settings` stays the expected value. Saving unchanged controls
    // must reproduce every field, including the ones below that the dialog does not own.
    TSettingsData saved = settings;
    EXPECT_EQ(Edit(saved, [](QDialog&) {}), QDialog::Accepted);
    EXPECT_EQ(saved, settings);

    // Cancel after changing controls leaves the record alone.
    TSettingsData cancelled = settings;
    // Three controls are changed, then BitBtn2 rejects: the record must come back as it went in,
    // and nothing is asked.
    EXPECT_EQ(Edit(
                  cancelled,
                  [](QDialog& dialog) {
                      Click(dialog, "RdChanger0");
                      Type(dialog, "SpinWidth", "1234");
                      Click(dialog, "ChkRecycle");
                  },
                  "BitBtn2"),
              QDialog::Rejected);
    EXPECT_EQ(cancelled, settings);
    EXPECT_TRUE(mMessages.shown.empty());
}

TEST_F(SettingsDialogTest, EveryPageEditsItsFields) {
    TSettingsData settings = Defaults();
    // Starting from the defaults, each action changes one field, and `expected` lists exactly
    // those, so a change to any other field fails the comparison.
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       Click(dialog, "RdChanger1");
                       Click(dialog, "RdSequence1");
                       Type(dialog, "SpinWidth", "1024");
                       Click(dialog, "RdBtnOr");
                       Click(dialog, "RdBtnAll");
                       Control<QComboBox>(dialog, "CmbAll")->setCurrentIndex(2);
                       Control<QComboBox>(dialog, "CmbLarge")->setCurrentIndex(3);
                       Control<QComboBox>(dialog, "CmbSmall")->setCurrentIndex(4);
                       Click(dialog, "ChkStretch");
                       Control<QComboBox>(dialog, "CmbPos")->setCurrentIndex(8);
                       Control<QComboBox>(dialog, "CmbDay")->setCurrentIndex(1);
                       Control<QComboBox>(dialog, "CmbDate")->setCurrentIndex(15);
                       Click(dialog, "ChkNoInsc");
                       Type(dialog, "SpinSpace", "50");
                       // Each of these boxes toggles its default: tips and gridlines go off,
                       // hiding and transparent icons come on, and recycling goes off.
                       for (const char* box : {"ChkTipShow", "ChkGridlines", "ChkHideIcons",
                                               "ChkTransparent", "ChkRecycle"})
                           Click(dialog, box);
                   }),
              QDialog::Accepted);
    TSettingsData expected = Defaults();
    expected.ChangerMode = 1;
    expected.Sequence = 1;
    expected.Display.MinWidth = 1024;
    // RdBtnOr clears BothDimensions and RdBtnAll clears SeparateSmallLarge.
    expected.Display.BothDimensions = false;
    expected.Display.SeparateSmallLarge = false;
    expected.Display.AllManner = 2;
    expected.Display.LargeManner = kZoomed;
    expected.Display.SmallManner = kFitted;
    expected.Display.StretchIfProportional = true;
    expected.Inscription.Position = 8;
    expected.Inscription.DayStyle = 1;
    expected.Inscription.DateStyle = 15;
    expected.Inscription.NoInscriptionWhenTiled = false;
    expected.Inscription.LineSpacing = 50;
    expected.ShowTipsOnStartup = false;
    expected.ShowGridlines = false;
    expected.HideIconsOnStartup = true;
    expected.TransparentIconsOnStartup = true;
    expected.RecycleOnDelete = false;
    EXPECT_EQ(settings, expected);
}

TEST_F(SettingsDialogTest, IntervalAndNumberFieldRules) {
    TSettingsData settings = Defaults();
    // 3 s is below the floor: the spins show 0 min 5 s, and saving writes 5.
    settings.IntervalSeconds = 3;
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       EXPECT_EQ(Control<QSpinBox>(dialog, "SpinMin")->value(), 0);
                       EXPECT_EQ(Control<QSpinBox>(dialog, "SpinSec")->value(), 5);
                       // Out of range goes to the nearest bound, nonsense to the minimum.
                       Type(dialog, "SpinWidth", "5000");
                       Type(dialog, "SpinHeight", "3");
                       Type(dialog, "SpinMargin", "abc");
                   }),
              QDialog::Accepted);
    EXPECT_EQ(settings.IntervalSeconds, 5);
    // 5000 is cut to the upper bound 2000, 3 is raised to the lower bound 10, and "abc" leaves the
    // margin at 5.
    EXPECT_EQ(settings.Display.MinWidth, 2000);
    EXPECT_EQ(settings.Display.MinHeight, 10);
    EXPECT_EQ(settings.Inscription.Margin, 5);

    // 600 s splits into 10 min 0 s. With minutes above 0 a typed 0 s is accepted, and 10 × 60 =
    // 600 is saved.
    settings.IntervalSeconds = 600;
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       EXPECT_EQ(Control<QSpinBox>(dialog, "SpinMin")->value(), 10);
                       EXPECT_EQ(Control<QSpinBox>(dialog, "SpinSec")->value(), 0);
                       Type(dialog, "SpinSec", "0");
                   }),
              QDialog::Accepted);
    EXPECT_EQ(settings.IntervalSeconds, 600);

    // Minutes typed down to 0 raise the seconds to 5; back up, 0 seconds is allowed.
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       Type(dialog, "SpinMin", "0");
                       EXPECT_EQ(Control<QSpinBox>(dialog, "SpinSec")->value(), 5);
                       Type(dialog, "SpinMin", "2");
                       Type(dialog, "SpinSec", "0");
                   }),
              QDialog::Accepted);
    // 2 min 0 s gives 2 × 60 = 120.
    EXPECT_EQ(settings.IntervalSeconds, 120);
}

TEST_F(SettingsDialogTest, InscriptionListFollowsTheBoxRuleAndItsLimits) {
    TSettingsData settings = Defaults();
    settings.Inscription.Lines = {"[Filename]", "a text", "[Calendar]"};
    // Used in order: the first answer by the refused Add, the 60 x's by the second Add and
    // "edited" by Edit. Six Adds then take "4" to "9", and "10" goes to the Add after ChkCalendar
    // is unticked. The Add refused at ten lines and the Edit of a token ask for no text, so no
    // answer is skipped.
    mTexts = {"  [filename] ", QString(60, 'x'), "edited", "4", "5", "6", "7", "8", "9", "10"};
    ASSERT_EQ(
        Edit(settings,
             [this](QDialog& dialog) {
                 EXPECT_EQ(Items(dialog), (QStringList{"[Filename]", "a text", "[Calendar]"}));
                 // Both boxes start ticked because their tokens are in the list.
                 EXPECT_TRUE(Control<QCheckBox>(dialog, "ChkCalendar")->isChecked());
                 EXPECT_TRUE(Control<QCheckBox>(dialog, "ChkFilename")->isChecked());
                 EXPECT_FALSE(Control<QToolButton>(dialog, "SpdBtnEdit")->isEnabled());

                 Click(dialog, "SpdBtnAdd");  // the token typed: refused silently
                 Click(dialog, "SpdBtnAdd");  // 60 characters: the first 50
                 EXPECT_EQ(Items(dialog).size(), 4);
                 EXPECT_EQ(Control<QListWidget>(dialog, "LstInsc")->currentRow(), 3);
                 // The edit prompt shows the stored line, already cut to 50 characters.
                 Click(dialog, "SpdBtnEdit");
                 EXPECT_EQ(mPrompts.last(),
                           "Edit a line|Edit your text (Max. 50 bytes)|" + QString(50, 'x'));

                 // A token cannot be edited; removing it unticks its box.
                 Control<QListWidget>(dialog, "LstInsc")->setCurrentRow(0);
                 Click(dialog, "SpdBtnEdit");
                 Click(dialog, "SpdBtnDown");
                 EXPECT_EQ(Items(dialog).mid(0, 2), (QStringList{"a text", "[Filename]"}));
                 EXPECT_EQ(Control<QListWidget>(dialog, "LstInsc")->currentRow(), 1);
                 Click(dialog, "SpdBtnRemove");
                 EXPECT_FALSE(Control<QCheckBox>(dialog, "ChkFilename")->isChecked());
                 EXPECT_FALSE(Control<QCheckBox>(dialog, "ChkFullpath")->isEnabled());

                 // Up to ten lines; then Add and a ticked box give message 12.
                 for (int i = 0; i < 6; ++i) Click(dialog, "SpdBtnAdd");
                 EXPECT_EQ(Items(dialog).size(), 9);
                 Click(dialog, "ChkFilename");
                 EXPECT_EQ(Items(dialog).size(), 10);
                 // An Add at ten lines gives kMessageTooManyInscriptionLines without prompting.
                 Click(dialog, "SpdBtnAdd");
                 Click(dialog, "ChkCalendar");  // unticks: the token goes
                 Click(dialog, "SpdBtnAdd");
                 Click(dialog, "ChkCalendar");  // eleven lines: refused, unticked again
                 EXPECT_FALSE(Control<QCheckBox>(dialog, "ChkCalendar")->isChecked());
                 EXPECT_EQ(Items(dialog).size(), 10);
             }),
        QDialog::Accepted);
    EXPECT_EQ(Codes(mMessages),
              (std::vector<int>{kMessageItemNotEditable, kMessageTooManyInscriptionLines,
                                kMessageTooManyInscriptionLines}));
    EXPECT_EQ(mPrompts.first(), "Add a line|Enter your text (Max. 50 bytes)|");
    const auto& lines = settings.Inscription.Lines;
    // The saved array holds the ten lines in list order, each token where it was appended.
    EXPECT_EQ(lines, (std::array<std::string, 10>{"a text", "edited", "4", "5", "6", "7", "8", "9",
                                                  "[Filename]", "10"}));
}

TEST_F(SettingsDialogTest, LoadDefaultAsksAndKeepsTheInscriptionList) {
    TSettingsData settings = Defaults();
    settings.Inscription.Lines = {"[Calendar]", "mine"};
    // The font prompt sets four fields and returns true, as a confirmed choice would.
    mDialog.setFontPrompt([](InscriptionFontFields& font, QWidget*) {
        font.name = "DejaVu Serif";
        font.size = 30;
        font.style = 2;
        font.color = 0x0000FF;
        return true;
    });
    // The two confirmations get No, then Yes.
    mMessages.answers = {kIdNo, kIdYes};
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       Control<QComboBox>(dialog, "CmbPos")->setCurrentIndex(4);
                       ShowPageOf(dialog, Control<QLabel>(dialog, "LblFont"));
                       QTest::mouseClick(Control<QLabel>(dialog, "LblFont"), Qt::LeftButton);
                       EXPECT_EQ(Control<QLabel>(dialog, "LblFont")->font().family(),
                                 "DejaVu Serif");
                       Click(dialog, "RdChanger0");
                       Click(dialog, "BitBtn3");  // No: nothing changes
                       EXPECT_EQ(Control<QComboBox>(dialog, "CmbPos")->currentIndex(), 4);
                       Click(dialog, "BitBtn3");  // Yes
                       // Yes resets the controls to the defaults, position index 2 included. The
                       // inscription list keeps the user's lines, so ChkCalendar stays ticked for
                       // [Calendar].
                       EXPECT_EQ(Control<QComboBox>(dialog, "CmbPos")->currentIndex(), 2);
                       EXPECT_TRUE(Control<QCheckBox>(dialog, "ChkCalendar")->isChecked());
                   }),
              QDialog::Accepted);
    EXPECT_EQ(Codes(mMessages),
              (std::vector<int>{kMessageConfirmDefaultSettings, kMessageConfirmDefaultSettings}));
    TSettingsData expected = Defaults();
    expected.Inscription.Lines = {"[Calendar]", "mine"};
    // The record equals the defaults apart from the lines: the earlier font choice and the changer
    // click were undone as well.
    EXPECT_EQ(settings, expected);

    // The font dialog's choice is saved, the character set kept.
    settings.Inscription.FontCharset = 238;
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       QTest::mouseClick(Control<QLabel>(dialog, "LblFont"), Qt::LeftButton);
                   }),
              QDialog::Accepted);
    EXPECT_EQ(settings.Inscription.FontName, "DejaVu Serif");
    EXPECT_EQ(settings.Inscription.FontSize, 30);
    EXPECT_EQ(settings.Inscription.FontStyle, 2);
    EXPECT_EQ(settings.Inscription.FontColor, 0x0000FFu);
    EXPECT_EQ(settings.Inscription.FontCharset, 238);
}

// The font panel, the special-inscription group and the list keep their
// places whatever font the panel shows; a large font is drawn smaller, whole.
TEST_F(SettingsDialogTest, FontPanelKeepsItsGeometryAtAnyFontSize) {
    TSettingsData settings = Defaults();
    int size = 8;
    // The prompt reads `size` by reference, so each click below picks the size set just before it.
    mDialog.setFontPrompt([&size](InscriptionFontFields& font, QWidget*) {
        font.name = "DejaVu Sans";
        font.size = size;
        return true;
    });
    ASSERT_EQ(Edit(settings,
                   [&size](QDialog& dialog) {
                       auto* panel = Control<QLabel>(dialog, "LblFont");
                       ShowPageOf(dialog, panel);
                       const char* const names[] = {"LblFont", "GpSpecial", "LstInsc"};
                       std::vector<QRect> first;
                       // The sizes go small, large, small, larger; each round's rectangles must
                       // equal the first round's.
                       for (const int points : {8, 48, 8, 72}) {
                           size = points;
                           QTest::mouseClick(panel, Qt::LeftButton);
                           QCoreApplication::processEvents();
                           // The panel's font keeps the chosen point size. FittedFont of that font
                           // and text must fit the panel's contents rectangle in both width and
                           // height.
                           EXPECT_EQ(panel->font().pointSize(), points);
                           std::vector<QRect> places;
                           for (const char* name : names)
                               places.push_back(Control<QWidget>(dialog, name)->geometry());
                           if (first.empty()) first = places;
                           EXPECT_EQ(places, first) << points;
                           const QRect room = panel->contentsRect();
                           const QFontMetrics fitted(
                               FittedFont(panel->font(), panel->text(), room.size()));
                           EXPECT_LE(fitted.horizontalAdvance(panel->text()), room.width())
                               << points;
                           EXPECT_LE(fitted.height(), room.height()) << points;
                       }
                       // The panel stays 48 pixels high whatever the font.
                       EXPECT_EQ(first[0].height(), 48);
                   }),
              QDialog::Accepted);
}

TEST_F(SettingsDialogTest, UntickingAutorunAsksAndNoKeepsItTicked) {
    TSettingsData settings = Defaults();
    mMessages.answers = {kIdNo, kIdYes};
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       // Autorun is ticked by default. Unticking asks, and the No answer leaves it
                       // ticked; the second click gets Yes and unticks it.
                       Click(dialog, "ChkAutorun");
                       EXPECT_TRUE(Control<QCheckBox>(dialog, "ChkAutorun")->isChecked());
                       Click(dialog, "ChkAutorun");
                   }),
              QDialog::Accepted);
    EXPECT_FALSE(settings.LaunchTrayAgentOnStartup);
    EXPECT_EQ(Codes(mMessages),
              (std::vector<int>{kMessageConfirmDisableFlickset, kMessageConfirmDisableFlickset}));

    // Opening a record with the box off asks nothing; ticking it asks nothing.
    mMessages.shown.clear();
    ASSERT_EQ(Edit(settings, [](QDialog& dialog) { Click(dialog, "ChkAutorun"); }),
              QDialog::Accepted);
    EXPECT_TRUE(settings.LaunchTrayAgentOnStartup);
    EXPECT_TRUE(mMessages.shown.empty());
}

TEST_F(SettingsDialogTest, HotkeyBoxesRecordWhatTheAgentWillGrab) {
    // Each stored code keeps the key in its low byte ('A' gives 0x41) and the modifiers in high
    // bits, as the cases show: 0x4000 with Ctrl, 0x2000 with Shift and 0x8000 with Alt. So
    // Ctrl+Shift+A is 0x4000 | 0x2000 | 0x41 = 0x6041.
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::uint16_t code;
        Qt::Key named;  // the key the code decodes to
    } presses[] = {
        {Qt::Key_F10, Qt::AltModifier, 0x8079, Qt::Key_F10},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 0x6041, Qt::Key_A},
        {Qt::Key_S, Qt::AltModifier, 0x8053, Qt::Key_S},  // not the Save button's mnemonic
        {Qt::Key_F12, Qt::NoModifier, 0x007B, Qt::Key_F12},
        {Qt::Key_1, Qt::NoModifier, 0x0031, Qt::Key_1},
        {Qt::Key_Colon, Qt::ShiftModifier, 0x20BA, Qt::Key_Semicolon},
        {Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier, 0x4065, Qt::Key_5},
    };
    TSettingsData settings = Defaults();
    for (const Press& press : presses) {
        // Every press is saved into the same record, so each Edit starts from the previous one's
        // result.
        ASSERT_EQ(Edit(settings,
                       [&press](QDialog& dialog) {
                           auto* box = Control<HotkeyBox>(dialog, "HotKeyChange");
                           box->setFocus();
                           QTest::keyClick(box, press.key, press.modifiers);
                           // The dialog is still open: Alt+S goes to the box and is not taken as a
                           // button mnemonic.
                           EXPECT_TRUE(dialog.isVisible());
                           // The box's text is the native rendering of its code decoded back to a
                           // Qt key, so the text and the code agree.
                           const QKeyCombination decoded = KeyPressOfShortcut(box->shortcut());
                           EXPECT_EQ(decoded.key(), press.named);
                           EXPECT_EQ(box->text(),
                                     QKeySequence(decoded).toString(QKeySequence::NativeText));
                       }),
                  QDialog::Accepted)
            << press.key;
        EXPECT_EQ(settings.HotkeyChange, press.code) << press.key;
        // The other box keeps its default 0x8048, shown as Alt+H below.
        EXPECT_EQ(settings.HotkeyHideIcons, 0x8048) << press.key;
    }
    // A modifier alone records nothing; Backspace clears the box.
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       auto* box = Control<HotkeyBox>(dialog, "HotKeyHide");
                       // Ctrl alone leaves the code and the text as they were.
                       QTest::keyClick(box, Qt::Key_Control, Qt::ControlModifier);
                       EXPECT_EQ(box->shortcut(), 0x8048);
                       EXPECT_EQ(box->text(), "Alt+H");
                       QTest::keyClick(box, Qt::Key_Backspace);
                       EXPECT_EQ(box->text(), "None");
                   }),
              QDialog::Accepted);
    // The cleared box is saved as 0.
    EXPECT_EQ(settings.HotkeyHideIcons, 0);
    // The third box: back to the previous wallpaper, Alt+B by default.
    ASSERT_EQ(Edit(settings,
                   [](QDialog& dialog) {
                       auto* box = Control<HotkeyBox>(dialog, "HotKeyPrevious");
                       EXPECT_EQ(box->text(), "Alt+B");
                       box->setFocus();
                       QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier);
                   }),
              QDialog::Accepted);
    // Ctrl+Left is saved as 0x4025. HotkeyChange still holds 0x4065 from the last press of the
    // loop.
    EXPECT_EQ(settings.HotkeyPrevious, 0x4025);
    EXPECT_EQ(settings.HotkeyChange, 0x4065);
}

TEST_F(SettingsDialogTest, EnablingFollowsTheControls) {
    TSettingsData settings = Defaults();
    settings.Inscription.Lines = {"one", "two"};
    // The dialog is cancelled at the end and the result is not used: only enabling is checked.
    Edit(
        settings,
        [](QDialog& dialog) {
            auto enabled = [&dialog](const char* name) {
                return Control<QWidget>(dialog, name)->isEnabled();
            };
            // The interval spins and RdSequence start enabled. RdChanger1 disables the spins but
            // not RdSequence, and RdChanger0 disables RdSequence.
            EXPECT_TRUE(enabled("SpinMin") && enabled("SpinSec") && enabled("RdSequence"));
            Click(dialog, "RdChanger1");
            EXPECT_FALSE(enabled("SpinMin") || enabled("SpinSec"));
            EXPECT_TRUE(enabled("RdSequence"));
            Click(dialog, "RdChanger0");
            EXPECT_FALSE(enabled("RdSequence"));

            // CmbAll starts disabled while the small and large controls are enabled. RdBtnAll
            // turns it on and turns those controls off.
            EXPECT_FALSE(enabled("CmbAll"));
            EXPECT_TRUE(enabled("CmbSmall") && enabled("LblLarge"));
            Click(dialog, "RdBtnAll");
            EXPECT_TRUE(enabled("CmbAll"));
            EXPECT_FALSE(enabled("CmbSmall") || enabled("LblLarge"));

            EXPECT_FALSE(enabled("CmbDate") || enabled("CmbDay") || enabled("ChkShowExt"));
            // Ticking a token box enables that token's controls and appends its line, which
            // becomes the selected row.
            Click(dialog, "ChkCalendar");
            EXPECT_TRUE(enabled("CmbDate") && enabled("CmbDay") && enabled("LblDay"));
            Click(dialog, "ChkFilename");
            EXPECT_TRUE(enabled("ChkFullpath") && enabled("ChkShowExt"));

            // The last line added is selected: no way down from there.
            EXPECT_TRUE(enabled("SpdBtnUp") && enabled("SpdBtnRemove"));
            EXPECT_FALSE(enabled("SpdBtnDown"));
            // Row 0 holds "one", a plain line, so Edit is enabled; Up is not, since the row is at
            // the top.
            Control<QListWidget>(dialog, "LstInsc")->setCurrentRow(0);
            EXPECT_FALSE(enabled("SpdBtnUp"));
            EXPECT_TRUE(enabled("SpdBtnDown") && enabled("SpdBtnEdit"));
        },
        "BitBtn2");
}

TEST_F(SettingsDialogTest, SelectPageOpensTheNamedPage) {
    const QStringList pages{"Options",     "Grouping", "Display",
                            "Inscription", "Hotkeys",  "Miscellaneous"};
    auto* tabs = Control<QTabWidget>(mDialog, "Pages");
    ASSERT_EQ(tabs->count(), 6);
    for (int page = 0; page < 6; ++page) {
        mDialog.SelectPage(page);
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), pages[page]);
    }
    // Index 6 is past the last page; page 5, current from the loop, stays current.
    mDialog.SelectPage(6);
    EXPECT_EQ(mDialog.currentPage(), 5);
}

}  // namespace
}  // namespace papyra::hub

PAPYRA_GUI_TEST_MAIN()
