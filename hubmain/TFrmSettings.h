#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "common/Settings.h"
#include "hubmain/SettingsRules.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace papyra {
class MessagePresenter;
}  // namespace papyra

namespace papyra::hub {

class HotkeyBox;
class NumberField;

// The font of the inscription as the record stores it.
struct InscriptionFontFields {
    std::string name;
    std::int32_t size = 0;
    std::uint8_t style = 0;
    std::uint32_t color = 0;  // 0x00BBGGRR
    std::uint8_t charset = 0;
    friend bool operator==(const InscriptionFontFields&, const InscriptionFontFields&) = default;
};

// The settings dialog: six pages over the settings record. It edits its
// controls only; EditSettings writes them into the caller's record on Save.
class TFrmSettings : public QDialog {
  public:
    // The input box of Add and Edit: title, prompt, default; nothing when cancelled.
    using TextPrompt =
        std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;
    // The font dialog: true, with the font changed, on OK.
    using FontPrompt = std::function<bool(InscriptionFontFields&, QWidget*)>;
    // Runs the dialog and returns its result (exec() unless given).
    using Runner = std::function<int(QDialog&)>;

    explicit TFrmSettings(MessagePresenter& messages, QWidget* parent = nullptr);

    // Tests answer the input boxes and the font dialog themselves.
    void setTextPrompt(TextPrompt prompt) { mAskText = std::move(prompt); }
    void setFontPrompt(FontPrompt prompt) { mAskFont = std::move(prompt); }

    // Page 0 "Options" to 5 "Miscellaneous"; another number changes nothing.
    void SelectPage(int page);
    int currentPage() const;
    // Fills the controls from the record, runs the dialog and, closed with
    // Save, writes the controls back into it. Returns the dialog's result.
    int EditSettings(TSettingsData& settings, const Runner& run = {});

  private:
    QWidget* buildOptionsPage();
    QWidget* buildGroupingPage();
    QWidget* buildDisplayPage();
    QWidget* buildInscriptionPage();
    QWidget* buildHotkeysPage();
    QWidget* buildMiscellaneousPage();

    // Steps 1 to 6 of the filling, shared by EditSettings and Load default.
    void fillControls(const TSettingsData& settings);
    void writeControls(TSettingsData& settings);
    void showFont();
    void showLines();
    void updateState();

    void SpinMinChange();
    void loadDefaultsClicked();
    void ChkAutorunClick(bool checked);
    void specialBoxClicked(SpecialLine line, bool checked);
    void addLine();
    void editLine();
    void lineCommand(InscriptionList::Outcome outcome);
    void LblFontClick();

    bool eventFilter(QObject* watched, QEvent* event) override;

    MessagePresenter& mMessages;
    TextPrompt mAskText;
    FontPrompt mAskFont;
    InscriptionList mLines;
    InscriptionFontFields mFont;

    QTabWidget* mPages = nullptr;
    QButtonGroup* RdChanger = nullptr;
    QGroupBox* GpInterval = nullptr;
    NumberField* SpinMin = nullptr;
    NumberField* SpinSec = nullptr;
    std::array<QLabel*, 3> mIntervalLabels{};
    QGroupBox* mSequenceBox = nullptr;
    QButtonGroup* RdSequence = nullptr;
    NumberField* SpinWidth = nullptr;
    NumberField* SpinHeight = nullptr;
    QRadioButton* RdBtnAnd = nullptr;
    QRadioButton* RdBtnOr = nullptr;
    QRadioButton* RdBtnAll = nullptr;
    QRadioButton* RdBtnSeparate = nullptr;
    QComboBox* CmbAll = nullptr;
    QLabel* LblSmall = nullptr;
    QComboBox* CmbSmall = nullptr;
    QLabel* LblLarge = nullptr;
    QComboBox* CmbLarge = nullptr;
    QCheckBox* ChkStretch = nullptr;
    QCheckBox* ChkCalendar = nullptr;
    QComboBox* CmbDate = nullptr;
    QLabel* LblDay = nullptr;
    QComboBox* CmbDay = nullptr;
    QCheckBox* ChkFilename = nullptr;
    QCheckBox* ChkFullpath = nullptr;
    QCheckBox* ChkShowExt = nullptr;
    QListWidget* LstInsc = nullptr;
    QToolButton* SpdBtnAdd = nullptr;
    QToolButton* SpdBtnEdit = nullptr;
    QToolButton* SpdBtnUp = nullptr;
    QToolButton* SpdBtnDown = nullptr;
    QToolButton* SpdBtnRemove = nullptr;
    QLabel* LblFont = nullptr;
    QCheckBox* ChkNoInsc = nullptr;
    QComboBox* CmbPos = nullptr;
    NumberField* SpinMargin = nullptr;
    NumberField* SpinSpace = nullptr;
    HotkeyBox* HotKeyChange = nullptr;
    HotkeyBox* HotKeyHide = nullptr;
    HotkeyBox* HotKeyPrevious = nullptr;
    QLabel* LblMore = nullptr;
    QCheckBox* ChkAutorun = nullptr;
    QCheckBox* ChkTipShow = nullptr;
    QCheckBox* ChkGridlines = nullptr;
    QCheckBox* ChkHideIcons = nullptr;
    QCheckBox* ChkTransparent = nullptr;
    QCheckBox* ChkRecycle = nullptr;
};

// The font and colour a record's font fields stand for.
QFont QFontOf(const InscriptionFontFields& font);
// The font at which the text fits the room: the font itself when it fits,
// else the same font made smaller.
QFont FittedFont(const QFont& font, const QString& text, QSize room);
// The fields of a chosen font; the character set stays as it was.
InscriptionFontFields InscriptionFontOf(const QFont& font, const QColor& color,
                                        std::uint8_t charset);

}  // namespace papyra::hub
