/*
 * Builds the six-page settings dialog, copies a TSettingsData into its controls, runs it, and
 * copies the controls back only when it is accepted. EditSettings sets the order: fillControls
 * sets the controls, the inscription lines go into mLines (an InscriptionList that the list widget
 * mirrors through showLines), the dialog runs through the given runner or exec, and writeControls
 * stores the result. updateState recomputes, through EnablingOf, which controls are enabled; it
 * runs after each change that can affect that. Text and font prompts go through the function
 * members mAskText and mAskFont, set in the constructor, and messages go through the presenter
 * passed in. The file also converts between QFont and InscriptionFontFields.
 */
#include "hubmain/TFrmSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Calendar.h"
#include "common/Inscription.h"
#include "common/MessageCodes.h"
#include "common/gui/DialogLook.h"
#include "common/gui/ShowMessageOf.h"
#include "common/services/MessagePresenter.h"
#include "hubmain/HotkeyBox.h"
#include "hubmain/InscriptionFontDialog.h"
#include "hubmain/NumberField.h"
#include "hubmain/TFrmCustomize.h"
#include "platform/ShortString.h"

namespace papyra::hub {

namespace {

// Equals the number of tabs the constructor adds; SelectPage ignores indices outside 0 to 5.
constexpr int kPageCount = 6;

// Hints keep the line breaks of the catalogue's texts ("\r").
QString Hint(const char* text) {
    return QString::fromLatin1(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The button ids in `group` are their positions, so checkedId equals the stored setting number.
// Object names are the group name plus the index, such as "RdChanger0".
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QString& title,
                      const QStringList& items, QButtonGroup*& group) {
    auto* box = Named(new QGroupBox(title, parent), name);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setObjectName(QString::fromLatin1(name) + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // Checking the first button means the exclusive group always has one choice, so checkedId is
    // never -1. `items` must not be empty, because button(0) is dereferenced.
    group->button(0)->setChecked(true);
    return box;
}

QComboBox* MannerCombo(QWidget* parent, const char* name) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(DisplayMannerItems());
    combo->setToolTip(QString::fromLatin1(kDisplayMannersHint));
    return combo;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
    auto* box = Named(new QCheckBox(text, parent), name);
    if (!hint.isEmpty()) box->setToolTip(hint);
    return box;
}

QToolButton* FlatButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                        const QString& text, const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    // SP_CustomBase is used here to mean "no standard icon". The button then shows `text`, as the
    // add and remove buttons do.
    if (icon != QStyle::SP_CustomBase) {
        button->setIcon(parent->style()->standardIcon(icon));
    } else {
        button->setText(text);
    }
    button->setFixedSize(24, 22);
    return button;
}

// A combo item that is in range, else the first.
void SelectItem(QComboBox* combo, int item) {
    // A stored value outside the list, such as -1 or 9 in a combo of nine items, selects item 0
    // instead of leaving the combo with no selection.
    combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : 0);
}

// Falls back to the first button when no button has that id, so an out-of-range stored mode checks
// item 0.
void CheckItem(QButtonGroup* group, int item) {
    QAbstractButton* button = group->button(item);
    (button ? button : group->button(0))->setChecked(true);
}

// currentIndex is -1 for an empty or unselected combo. Clamping it to 0 keeps the cast from
// wrapping to 255.
std::uint8_t ItemOf(const QComboBox* combo) {
    return static_cast<std::uint8_t>(std::max(combo->currentIndex(), 0));
}

// The font panel: its caption in the inscription font (the label's own font),
// shrunk to fit when the font is too large for the panel, whose size never
// depends on the font, so that the page keeps its layout at any size.
class FontPanel : public QLabel {
  public:
    // An Ignored horizontal policy lets the layout give the panel any width whatever its text.
    // Fixed keeps its height at the 48 of the hint.
    FontPanel(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return kSize; }
    QSize minimumSizeHint() const override { return {0, kSize.height()}; }

  protected:
    // The text is painted here, not by QLabel, so that a shrunken copy of the font is used while
    // the label's own font stays the inscription font that showFont set.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        // The text area keeps 3 pixels of room at each side and 1 at the top and bottom, inside
        // the frame.
        const QRect room = contentsRect().adjusted(3, 1, -3, -1);
        painter.setFont(FittedFont(font(), text(), room.size()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(room, Qt::AlignCenter, text());
    }

  private:
    // The preferred size. Its width is only a hint under the Ignored policy; its height is what
    // the panel always gets.
    static constexpr QSize kSize{200, 48};
};

}  // namespace

// Returns the font unchanged when the text fits. Otherwise it scales by the smaller of the width
// and height ratios so that both fit. For example, text 400 wide and 30 high in a 194 by 46 room
// gives a scale of min(0.485, 1.53) = 0.485, so a 24-point font becomes about 11.6 points.
QFont FittedFont(const QFont& font, const QString& text, QSize room) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    const qreal height = metrics.height();
    if (width <= room.width() && height <= room.height()) return font;
    const qreal scale =
        std::min(room.width() / std::max(width, 1.0), room.height() / std::max(height, 1.0));
    QFont fitted = font;
    // pixelSize is positive only for a font set in pixels, so the font is scaled in the unit it
    // was set in. Pixel sizes are truncated and floored at 1; for example, 20 px at 0.485 gives 9.
    if (font.pixelSize() > 0)
        fitted.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
    else
        fitted.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    return fitted;
}

// The stored name becomes the family, the size becomes points, and each of the four style bits
// becomes the matching QFont flag.
QFont QFontOf(const InscriptionFontFields& font) {
    QFont qfont(QString::fromStdString(font.name));
    // A size no font dialog offers shows in the default size.
    if (font.size > 0 && font.size <= 1000) qfont.setPointSize(font.size);
    qfont.setBold(font.style & kFontBold);
    qfont.setItalic(font.style & kFontItalic);
    qfont.setUnderline(font.style & kFontUnderline);
    qfont.setStrikeOut(font.style & kFontStrikeOut);
    return qfont;
}

// The inverse of QFontOf. The size falls back to pointSizeF rounded to the nearest whole number
// when pointSize is not positive. The charset is carried over unchanged because QFont has none.
InscriptionFontFields InscriptionFontOf(const QFont& font, const QColor& color,
                                        std::uint8_t charset) {
    InscriptionFontFields fields;
    fields.name = CutShortString(font.family().toStdString());
    fields.size = font.pointSize() > 0 ? font.pointSize()
                                       : static_cast<std::int32_t>(font.pointSizeF() + 0.5);
    fields.style = static_cast<std::uint8_t>(
        (font.bold() ? kFontBold : 0) | (font.italic() ? kFontItalic : 0) |
        (font.underline() ? kFontUnderline : 0) | (font.strikeOut() ? kFontStrikeOut : 0));
    const QColor rgb = color.toRgb();
    // Red goes in the low byte and blue in the high byte. For example, red 0x12, green 0x34 and
    // blue 0x56 pack to 0x563412, the layout that ColorOfBgr reads back.
    fields.color = static_cast<std::uint32_t>(rgb.red()) |
                   (static_cast<std::uint32_t>(rgb.green()) << 8) |
                   (static_cast<std::uint32_t>(rgb.blue()) << 16);
    fields.charset = charset;
    return fields;
}

TFrmSettings::TFrmSettings(MessagePresenter& messages, QWidget* parent)
    : QDialog(parent), mMessages(messages) {
    setObjectName(QStringLiteral("FrmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    SetDialogFont(this);
    FixDialogSize(this, 491, 349);

    // The default text prompt. It returns nullopt on Cancel, so addLine and editLine change
    // nothing.
    mAskText = [this](const QString& title, const QString& prompt,
                      const QString& text) -> std::optional<QString> {
        QInputDialog box(this);
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(text);
        // Room for a line of 50 characters.
        box.resize(340, box.sizeHint().height());
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    };
    // Opens the inscription font dialog seeded with the current font and colour. On OK it
    // overwrites `font` in place, keeping its charset, and returns true so the caller repaints the
    // panel. On Cancel it leaves `font` untouched.
    mAskFont = [](InscriptionFontFields& font, QWidget* owner) {
        InscriptionFontDialog dialog(QFontOf(font), ColorOfBgr(font.color), owner);
        if (dialog.exec() != QDialog::Accepted) return false;
        font = InscriptionFontOf(dialog.selectedFont(), dialog.selectedColor(), font.charset);
        return true;
    };

    mPages = Named(new QTabWidget(this), "Pages");
    mPages->setGeometry(8, 8, 475, 296);
    // WA_Hover makes the tab bar get hover events, so the style can highlight the tab under the
    // mouse.
    mPages->tabBar()->setAttribute(Qt::WA_Hover);
    // The order of the tabs fixes the page numbers that SelectPage and currentPage use: 0 Options,
    // 1 Grouping, 2 Display, 3 Inscription, 4 Hotkeys, 5 Miscellaneous.
    mPages->addTab(buildOptionsPage(), QStringLiteral("Options"));
    mPages->addTab(buildGroupingPage(), QStringLiteral("Grouping"));
    mPages->addTab(buildDisplayPage(), QStringLiteral("Display"));
    mPages->addTab(buildInscriptionPage(), QStringLiteral("Inscription"));
    mPages->addTab(buildHotkeysPage(), QStringLiteral("Hotkeys"));
    mPages->addTab(buildMiscellaneousPage(), QStringLiteral("Miscellaneous"));

    struct ButtonSpec {
        const char* name;
        const char* caption;
        const char* hint;
        QStyle::StandardPixmap icon;
        int left;
        int width;
    };
    // All four buttons share the bottom row at y 314; Load default is wider to fit its caption.
    const ButtonSpec buttons[] = {
        {"BitBtn1", "&Save", "Save settings", QStyle::SP_DialogSaveButton, 145, 75},
        {"BitBtn2", "&Cancel", "Close without saving", QStyle::SP_DialogCancelButton, 226, 75},
        {"BitBtn3", "Load &default", "Load default settings", QStyle::SP_BrowserReload, 307, 95},
        {"BitBtn4", "&Help", "See help file", QStyle::SP_DialogHelpButton, 408, 75},
    };
    std::array<QPushButton*, 4> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
        const ButtonSpec& spec = buttons[i];
        made[i] = Named(new QPushButton(QString::fromLatin1(spec.caption), this), spec.name);
        made[i]->setToolTip(QString::fromLatin1(spec.hint));
        made[i]->setIcon(style()->standardIcon(spec.icon));
        made[i]->setGeometry(spec.left, 314, spec.width, 25);
    }
    // Save is the default button, so Enter accepts the dialog and EditSettings stores the
    // controls.
    made[0]->setDefault(true);
    connect(made[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(made[1], &QPushButton::clicked, this, &QDialog::reject);
    // Load default only refills the controls and the dialog stays open; nothing reaches the
    // settings until Save.
    connect(made[2], &QPushButton::clicked, this, &TFrmSettings::loadDefaultsClicked);
    connect(made[3], &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpGeneral); });

    // Signals that fire while the pages are built reach updateState before its guard widget exists
    // and return at once. This call sets the first real enabling.
    updateState();
}

QWidget* TFrmSettings::buildOptionsPage() {
    auto* page = Named(new QWidget, "TabOptions");
    auto* changer = RadioGroup(page, "RdChanger", QStringLiteral("Wallpaper changer"),
                               {QStringLiteral("Disable auto-change of wallpaper"),
                                QStringLiteral("Only change wallpaper on startup"),
                                QStringLiteral("Change wallpaper at a regular interval")},
                               RdChanger);
    changer->setToolTip(
        Hint("Disable auto-change of wallpaper:\r    never change wallpaper automatically\r\r"
             "Only change wallpaper on start-up:\r    automatically change wallpaper when Windows "
             "starts\r\rChange wallpaper at a regular interval:\r    change wallpaper "
             "automatically and regularly"));

    GpInterval = Named(new QGroupBox(QStringLiteral("Time interval"), page), "GpInterval");
    GpInterval->setToolTip(
        QStringLiteral("Only available when change wallpaper at a regular interval"));
    // Minutes range from 0 to kIntervalMinutesMax with a default of 10; seconds range from 0 to
    // kIntervalSecondsMax with a default of 0.
    SpinMin = Named(new NumberField(0, kIntervalMinutesMax, 10, GpInterval), "SpinMin");
    SpinSec = Named(new NumberField(0, kIntervalSecondsMax, 0, GpInterval), "SpinSec");
    SpinMin->setFixedWidth(60);
    SpinSec->setFixedWidth(50);
    mIntervalLabels[0] = new QLabel(QStringLiteral("minutes and"), GpInterval);
    mIntervalLabels[1] = new QLabel(QStringLiteral("seconds"), GpInterval);
    mIntervalLabels[2] =
        new QLabel(QStringLiteral("Note: minimum time interval is 5 seconds."), GpInterval);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(SpinMin);
    intervalRow->addWidget(mIntervalLabels[0]);
    intervalRow->addWidget(SpinSec);
    intervalRow->addWidget(mIntervalLabels[1]);
    intervalRow->addStretch(1);
    auto* interval = new QVBoxLayout(GpInterval);
    interval->addLayout(intervalRow);
    interval->addWidget(mIntervalLabels[2]);
    interval->addStretch(1);
    // SpinMinChange makes the seconds minimum depend on the minutes. The direct call applies it to
    // the starting 10 minutes, since no valueChanged has fired yet.
    connect(SpinMin, &QSpinBox::valueChanged, this, &TFrmSettings::SpinMinChange);
    SpinMinChange();

    mSequenceBox = RadioGroup(
        page, "RdSequence", QStringLiteral("Sequence"),
        {QStringLiteral("Forward"), QStringLiteral("Backward"), QStringLiteral("Shuffle")},
        RdSequence);
    mSequenceBox->setToolTip(
        Hint("Forward:  from last to first entry\rBackward:  from first to "
             "last entry\rShuffle:  pick an entry randomly"));
    // idToggled fires for the button that is unchecked and for the one that is checked, so
    // updateState runs twice per change. Both calls see the new checked id.
    connect(RdChanger, &QButtonGroup::idToggled, this, &TFrmSettings::updateState);

    auto* lower = new QHBoxLayout;
    lower->addWidget(GpInterval, 3);
    lower->addWidget(mSequenceBox, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(changer);
    layout->addLayout(lower);
    layout->addStretch(1);
    return page;
}

QWidget* TFrmSettings::buildGroupingPage() {
    auto* page = Named(new QWidget, "TabGrouping");
    // These are the size thresholds for LARGE: 10 to 2000 pixels, defaulting to 640 by 480.
    SpinWidth = Named(new NumberField(10, 2000, 640, page), "SpinWidth");
    SpinHeight = Named(new NumberField(10, 2000, 480, page), "SpinHeight");
    for (NumberField* field : {SpinWidth, SpinHeight}) field->setFixedWidth(64);
    RdBtnAnd = Named(new QRadioButton(QStringLiteral("and"), page), "RdBtnAnd");
    RdBtnOr = Named(new QRadioButton(QStringLiteral("or"), page), "RdBtnOr");
    // The And and Or buttons share the page as parent, so auto-exclusivity makes them one group.
    // Checking And gives the pair a starting choice.
    RdBtnAnd->setChecked(true);
    RdBtnAnd->setToolTip(
        Hint("Logic AND:\r\rBOTH the width AND height should be \rnot less than "
             "the value you specified."));
    RdBtnOr->setToolTip(
        Hint("Logic OR:\r\rEITHER the width OR the height should be \rnot less "
             "than the value you specified"));

    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 24);
    grid->addWidget(new QLabel(QStringLiteral("not less than"), page), 0, 1);
    grid->addWidget(SpinWidth, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("pixels in width"), page), 0, 3);
    auto* logic = new QHBoxLayout;
    logic->addWidget(RdBtnAnd);
    logic->addSpacing(16);
    logic->addWidget(RdBtnOr);
    logic->addStretch(1);
    grid->addLayout(logic, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("not less than"), page), 2, 1);
    grid->addWidget(SpinHeight, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("pixels in height."), page), 2, 3);
    grid->setColumnStretch(4, 1);
    grid->setVerticalSpacing(10);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 20, 16, 16);
    layout->addWidget(new QLabel(QStringLiteral("LARGE wallpaper is any wallpaper that is"), page));
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(
        new QLabel(QStringLiteral("All other wallpapers are deemed as SMALL."), page));
    layout->addStretch(1);
    return page;
}

QWidget* TFrmSettings::buildDisplayPage() {
    auto* page = Named(new QWidget, "TabDisplay");
    // RdBtnAll and RdBtnSeparate are exclusive through their shared parent. Only RdBtnAll's
    // toggled signal is connected, because it fires whenever either one changes.
    RdBtnAll = Named(new QRadioButton(QStringLiteral("Apply to all wallpapers"), page), "RdBtnAll");
    CmbAll = MannerCombo(page, "CmbAll");
    RdBtnSeparate =
        Named(new QRadioButton(
                  QStringLiteral("Handle small wallpaper and large wallpaper separately"), page),
              "RdBtnSeparate");
    RdBtnSeparate->setToolTip(
        QStringLiteral("SMALL and LARGE are defined in 'Settings - Grouping'"));
    // Separate handling is the starting choice until fillControls sets the stored one.
    RdBtnSeparate->setChecked(true);
    LblSmall = Named(new QLabel(QStringLiteral("Small wallpaper"), page), "LblSmall");
    CmbSmall = MannerCombo(page, "CmbSmall");
    LblLarge = Named(new QLabel(QStringLiteral("Large wallpaper"), page), "LblLarge");
    CmbLarge = MannerCombo(page, "CmbLarge");
    ChkStretch = Check(page, "ChkStretch",
                       QStringLiteral("Always stretch if wallpaper is proportional to the screen"),
                       QStringLiteral("if checked, other preferences are ignored"));
    auto* ratio =
        new QLabel(QStringLiteral("i.e. width of wallpaper : height of wallpaper = 4: 3"), page);
    for (QComboBox* combo : {CmbAll, CmbSmall, CmbLarge}) combo->setFixedWidth(110);

    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 24);
    grid->addWidget(RdBtnAll, 0, 0, 1, 2);
    grid->addWidget(CmbAll, 0, 2);
    grid->addWidget(RdBtnSeparate, 1, 0, 1, 3);
    grid->addWidget(LblSmall, 2, 1);
    grid->addWidget(CmbSmall, 2, 2);
    grid->addWidget(LblLarge, 3, 1);
    grid->addWidget(CmbLarge, 3, 2);
    grid->setColumnStretch(3, 1);
    grid->setVerticalSpacing(8);
    connect(RdBtnAll, &QRadioButton::toggled, this, &TFrmSettings::updateState);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(grid);
    layout->addSpacing(16);
    layout->addWidget(ChkStretch);
    ratio->setContentsMargins(20, 0, 0, 0);
    layout->addWidget(ratio);
    layout->addStretch(1);
    return page;
}

QWidget* TFrmSettings::buildInscriptionPage() {
    auto* page = Named(new QWidget, "TabInscription");

    auto* special = Named(new QGroupBox(QStringLiteral("Special inscription"), page), "GpSpecial");
    ChkCalendar = Check(special, "ChkCalendar", QStringLiteral("Calendar"));
    CmbDate = Named(new QComboBox(special), "CmbDate");
    CmbDate->setToolTip(QStringLiteral("Date style"));
    // Each date style is listed by its sample text from CalendarText(0, style), so the combo index
    // is the stored DateStyle.
    for (int style = 0; style < kDateStyleCount; ++style)
        CmbDate->addItem(QString::fromStdString(CalendarText(0, style)));
    CmbDate->setCurrentIndex(0);
    LblDay = Named(new QLabel(QStringLiteral("Day of the week"), special), "LblDay");
    CmbDay = Named(new QComboBox(special), "CmbDay");
    CmbDay->addItems(
        {QStringLiteral("None"), QStringLiteral("Fullname"), QStringLiteral("Abbreviation")});
    CmbDay->setToolTip(QStringLiteral("Day of the week style"));
    ChkFilename = Check(special, "ChkFilename", QStringLiteral("Wallpaper filename"));
    ChkFullpath = Check(special, "ChkFullpath", QStringLiteral("include full path"),
                        QStringLiteral("Such as 'C:\\My documents\\My Pictures\\...'"));
    ChkShowExt = Check(special, "ChkShowExt", QStringLiteral("Show file extension"),
                       QStringLiteral("Such as '.bmp' and '.jpg'"));
    auto* specialGrid = new QGridLayout(special);
    specialGrid->setColumnMinimumWidth(0, 16);
    specialGrid->addWidget(ChkCalendar, 0, 0, 1, 2);
    specialGrid->addWidget(CmbDate, 0, 2);
    specialGrid->addWidget(LblDay, 1, 1);
    specialGrid->addWidget(CmbDay, 1, 2);
    specialGrid->addWidget(ChkFilename, 2, 0, 1, 3);
    specialGrid->addWidget(ChkFullpath, 3, 1, 1, 2);
    specialGrid->addWidget(ChkShowExt, 4, 1, 1, 2);
    specialGrid->setColumnStretch(2, 1);
    specialGrid->setVerticalSpacing(3);
    // clicked, not toggled, is used, so only a user's click adds or removes a special line.
    // showLines sets these boxes with setChecked, which does not emit clicked, so refreshing them
    // does not loop back here.
    connect(ChkCalendar, &QCheckBox::clicked, this,
            [this](bool checked) { specialBoxClicked(SpecialLine::Calendar, checked); });
    connect(ChkFilename, &QCheckBox::clicked, this,
            [this](bool checked) { specialBoxClicked(SpecialLine::Filename, checked); });

    // Nine positions in reading order; the index is stored as Position.
    CmbPos = Named(new QComboBox(page), "CmbPos");
    CmbPos->addItems({QStringLiteral("Top left"), QStringLiteral("Top"),
                      QStringLiteral("Top right"), QStringLiteral("Left"), QStringLiteral("Center"),
                      QStringLiteral("Right"), QStringLiteral("Bottom left"),
                      QStringLiteral("Bottom"), QStringLiteral("Bottom right")});
    // The margin ranges from 5 to 100 with a default of 20; the line space ranges from 5 to 50
    // with a default of 10.
    SpinMargin = Named(new NumberField(5, 100, 20, page), "SpinMargin");
    SpinMargin->setToolTip(
        QStringLiteral("Distance between inscription and edge of the wallpaper"));
    SpinSpace = Named(new NumberField(5, 50, 10, page), "SpinSpace");
    SpinSpace->setToolTip(QStringLiteral("Distance between two lines of inscription"));
    for (NumberField* field : {SpinMargin, SpinSpace}) field->setFixedWidth(52);
    auto* placement = new QGridLayout;
    placement->addWidget(new QLabel(QStringLiteral("Position on wallpaper"), page), 0, 0);
    placement->addWidget(CmbPos, 0, 1, 1, 2);
    placement->addWidget(new QLabel(QStringLiteral("Margin"), page), 1, 0);
    placement->addWidget(SpinMargin, 1, 1);
    placement->addWidget(new QLabel(QStringLiteral("pixels"), page), 1, 2);
    placement->addWidget(new QLabel(QStringLiteral("Space"), page), 2, 0);
    placement->addWidget(SpinSpace, 2, 1);
    placement->addWidget(new QLabel(QStringLiteral("pixels"), page), 2, 2);
    placement->setColumnStretch(2, 1);

    LstInsc = Named(new QListWidget(page), "LstInsc");
    LstInsc->setToolTip(QStringLiteral("Inscription"));
    SpdBtnAdd = FlatButton(page, "SpdBtnAdd", QStyle::SP_CustomBase, QStringLiteral("+"),
                           QStringLiteral("Add a line"));
    SpdBtnEdit = FlatButton(page, "SpdBtnEdit", QStyle::SP_FileDialogDetailedView, {},
                            QStringLiteral("Edit the line"));
    SpdBtnUp = FlatButton(page, "SpdBtnUp", QStyle::SP_ArrowUp, {}, QStringLiteral("Move up"));
    SpdBtnDown =
        FlatButton(page, "SpdBtnDown", QStyle::SP_ArrowDown, {}, QStringLiteral("Move down"));
    // U+2212, the minus sign, is the remove button's text; it matches the width of the "+" on the
    // add button.
    SpdBtnRemove = FlatButton(page, "SpdBtnRemove", QStyle::SP_CustomBase, QString(QChar(0x2212)),
                              QStringLiteral("Remove the line"));
    for (QToolButton* button : {SpdBtnAdd, SpdBtnRemove}) {
        QFont bold = button->font();
        bold.setBold(true);
        bold.setPointSize(11);
        button->setFont(bold);
    }
    auto* listButtons = new QVBoxLayout;
    for (QToolButton* button : {SpdBtnAdd, SpdBtnEdit, SpdBtnUp, SpdBtnDown, SpdBtnRemove})
        listButtons->addWidget(button);
    listButtons->addStretch(1);
    // Keeps mLines's selection in step with the user's choice of row. A row of -1 (empty or
    // cleared list) clears the selection. showLines blocks this signal while it rebuilds the list.
    connect(LstInsc, &QListWidget::currentRowChanged, this, [this](int row) {
        mLines.select(row >= 0 ? std::optional<std::size_t>(row) : std::nullopt);
        updateState();
    });
    connect(LstInsc, &QListWidget::itemDoubleClicked, this, &TFrmSettings::editLine);
    connect(SpdBtnAdd, &QToolButton::clicked, this, &TFrmSettings::addLine);
    connect(SpdBtnEdit, &QToolButton::clicked, this, &TFrmSettings::editLine);
    // Each list command returns an Outcome, and lineCommand redraws only when it is Done.
    connect(SpdBtnUp, &QToolButton::clicked, this, [this] { lineCommand(mLines.moveUp()); });
    connect(SpdBtnDown, &QToolButton::clicked, this, [this] { lineCommand(mLines.moveDown()); });
    connect(SpdBtnRemove, &QToolButton::clicked, this,
            [this] { lineCommand(mLines.removeSelected()); });

    LblFont = Named(new FontPanel(QStringLiteral("Click to set font"), page), "LblFont");
    LblFont->setToolTip(QStringLiteral("Click the panel to set font, color, styles and effects"));
    LblFont->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblFont->setAlignment(Qt::AlignCenter);
    LblFont->setAutoFillBackground(true);
    LblFont->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so mouse releases on the font panel (and on LblMore below) are
    // caught in eventFilter.
    LblFont->installEventFilter(this);
    ChkNoInsc = Check(page, "ChkNoInsc", QStringLiteral("No inscription for tiled display"));

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(LstInsc, 1);
    listRow->addLayout(listButtons);
    auto* right = new QVBoxLayout;
    right->addLayout(listRow, 1);
    right->addWidget(LblFont);
    auto* left = new QVBoxLayout;
    left->addWidget(special);
    left->addLayout(placement);
    left->addWidget(ChkNoInsc);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget* TFrmSettings::buildHotkeysPage() {
    auto* page = Named(new QWidget, "TabHotkeys");
    HotKeyChange = Named(new HotkeyBox(page), "HotKeyChange");
    HotKeyHide = Named(new HotkeyBox(page), "HotKeyHide");
    HotKeyPrevious = Named(new HotkeyBox(page), "HotKeyPrevious");
    for (HotkeyBox* box : {HotKeyChange, HotKeyHide, HotKeyPrevious}) box->setFixedWidth(180);
    auto* note = new QLabel(QStringLiteral("Important note:"), page);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    auto* noteText = new QLabel(
        QStringLiteral("You are not recommended to set a single key as hotkey, such as 1, A. If "
                       "you choose to do so, you will be unable to enter those keys as text, for "
                       "example, in Notepad or Word. Exceptions are function keys such as F10, "
                       "F12. "),
        page);
    noteText->setWordWrap(true);
    // Styled as a link (underlined, blue, pointing hand); eventFilter opens the hotkeys help on a
    // left-button release.
    LblMore = Named(new QLabel(QStringLiteral("Click here to see more..."), page), "LblMore");
    QFont link = LblMore->font();
    link.setUnderline(true);
    LblMore->setFont(link);
    QPalette palette = LblMore->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    LblMore->setPalette(palette);
    LblMore->setCursor(Qt::PointingHandCursor);
    LblMore->installEventFilter(this);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new QLabel(
        QStringLiteral("Click one of the boxes, press combinations of Ctrl, Alt, Shift or other "
                       "keys."),
        page));
    layout->addSpacing(10);
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Enter a hotkey to changing wallpaper"), HotKeyChange);
    boxes->addRow(QStringLiteral("Enter a hotkey to hiding/showing desktop icons"), HotKeyHide);
    boxes->addRow(QStringLiteral("Enter a hotkey to going back a wallpaper"), HotKeyPrevious);
    boxes->setVerticalSpacing(10);
    layout->addLayout(boxes);
    layout->addSpacing(16);
    layout->addWidget(note);
    layout->addWidget(noteText);
    layout->addWidget(LblMore, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

QWidget* TFrmSettings::buildMiscellaneousPage() {
    auto* page = Named(new QWidget, "TabMiscellaneous");
    ChkAutorun = Check(page, "ChkAutorun", QStringLiteral("Launch Flickset on startup"));
    ChkTipShow = Check(page, "ChkTipShow", QStringLiteral("Show tips on startup"));
    ChkGridlines =
        Check(page, "ChkGridlines", QStringLiteral("Show gridlines in wallpaper library"));
    ChkHideIcons = Check(page, "ChkHideIcons", QStringLiteral("Hide desktop icons on startup"));
    ChkTransparent =
        Check(page, "ChkTransparent", QStringLiteral("Make desktop icons transparent on startup"));
    ChkRecycle = Check(page, "ChkRecycle",
                       QStringLiteral("When delete files, send them to the recycle bin"));
    // Unticking asks for confirmation in ChkAutorunClick; ticking does not.
    connect(ChkAutorun, &QCheckBox::clicked, this, &TFrmSettings::ChkAutorunClick);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    for (QCheckBox* box :
         {ChkAutorun, ChkTipShow, ChkGridlines, ChkHideIcons, ChkTransparent, ChkRecycle})
        layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

void TFrmSettings::SelectPage(int page) {
    // An index outside 0 to 5 is ignored and the current page stays.
    if (page >= 0 && page < kPageCount) mPages->setCurrentIndex(page);
}

int TFrmSettings::currentPage() const {
    return mPages->currentIndex();
}

int TFrmSettings::EditSettings(TSettingsData& settings, const Runner& run) {
    // fillControls runs updateState with the old mLines; showLines runs it again once the stored
    // lines are loaded.
    fillControls(settings);
    mLines = InscriptionList::FromLines(settings.Inscription.Lines);
    showLines();
    CentreOnScreen(this);
    // A runner given by the caller runs the dialog in place of exec. Only Accepted writes back, so
    // Cancel or closing leaves `settings` untouched.
    const int result = run ? run(*this) : exec();
    if (result == QDialog::Accepted) writeControls(settings);
    return result;
}

void TFrmSettings::fillControls(const TSettingsData& settings) {
    CheckItem(RdChanger, settings.ChangerMode);
    const IntervalFields interval = IntervalFieldsOf(settings.IntervalSeconds);
    // Minutes are set before seconds, so SpinMinChange has already set the seconds minimum for the
    // new minutes. The seconds value is then clamped against that minimum, not the one for the old
    // minutes.
    SpinMin->setValue(interval.minutes);
    SpinSec->setValue(interval.seconds);
    CheckItem(RdSequence, settings.Sequence);

    const TDisplayRules& display = settings.Display;
    SpinWidth->setValue(display.MinWidth);
    SpinHeight->setValue(display.MinHeight);
    (display.BothDimensions ? RdBtnAnd : RdBtnOr)->setChecked(true);
    (display.SeparateSmallLarge ? RdBtnSeparate : RdBtnAll)->setChecked(true);
    ChkStretch->setChecked(display.StretchIfProportional);
    SelectItem(CmbAll, display.AllManner);
    SelectItem(CmbLarge, display.LargeManner);
    SelectItem(CmbSmall, display.SmallManner);

    const TInscriptionSettings& inscription = settings.Inscription;
    SelectItem(CmbDate, inscription.DateStyle);
    SelectItem(CmbDay, inscription.DayStyle);
    ChkFullpath->setChecked(inscription.FilenameWithPath);
    ChkShowExt->setChecked(inscription.FilenameWithExtension);
    ChkNoInsc->setChecked(inscription.NoInscriptionWhenTiled);
    SelectItem(CmbPos, inscription.Position);
    SpinMargin->setValue(inscription.Margin);
    SpinSpace->setValue(inscription.LineSpacing);
    // mFont is a working copy of the stored font fields. The font panel shows it, mAskFont changes
    // it, and writeControls copies it back.
    mFont = {inscription.FontName, inscription.FontSize, inscription.FontStyle,
             inscription.FontColor, inscription.FontCharset};
    showFont();

    HotKeyChange->setShortcut(settings.HotkeyChange);
    HotKeyHide->setShortcut(settings.HotkeyHideIcons);
    HotKeyPrevious->setShortcut(settings.HotkeyPrevious);
    ChkAutorun->setChecked(settings.LaunchTrayAgentOnStartup);
    ChkTipShow->setChecked(settings.ShowTipsOnStartup);
    ChkGridlines->setChecked(settings.ShowGridlines);
    ChkHideIcons->setChecked(settings.HideIconsOnStartup);
    ChkTransparent->setChecked(settings.TransparentIconsOnStartup);
    ChkRecycle->setChecked(settings.RecycleOnDelete);
    // Signals from the filled controls run updateState only when a value actually changes, so it
    // is run once more here.
    updateState();
}

void TFrmSettings::writeControls(TSettingsData& settings) {
    // Numbers still being typed count as typed.
    for (NumberField* field : {SpinMin, SpinSec, SpinWidth, SpinHeight, SpinMargin, SpinSpace})
        field->interpretText();

    // The checked ids are the radio positions from RadioGroup. They are never -1, since each
    // exclusive group always has a checked button.
    settings.ChangerMode = static_cast<std::uint8_t>(RdChanger->checkedId());
    settings.IntervalSeconds = IntervalSecondsOf({SpinMin->value(), SpinSec->value()});
    settings.Sequence = static_cast<std::uint8_t>(RdSequence->checkedId());

    TDisplayRules& display = settings.Display;
    display.MinWidth = SpinWidth->value();
    display.MinHeight = SpinHeight->value();
    display.BothDimensions = RdBtnAnd->isChecked();
    // True whenever Separate is the checked one of the two exclusive buttons.
    display.SeparateSmallLarge = !RdBtnAll->isChecked();
    display.StretchIfProportional = ChkStretch->isChecked();
    display.AllManner = ItemOf(CmbAll);
    display.LargeManner = ItemOf(CmbLarge);
    display.SmallManner = ItemOf(CmbSmall);

    TInscriptionSettings& inscription = settings.Inscription;
    inscription.DateStyle = ItemOf(CmbDate);
    inscription.DayStyle = ItemOf(CmbDay);
    inscription.FilenameWithPath = ChkFullpath->isChecked();
    inscription.FilenameWithExtension = ChkShowExt->isChecked();
    inscription.NoInscriptionWhenTiled = ChkNoInsc->isChecked();
    inscription.Position = ItemOf(CmbPos);
    inscription.Margin = SpinMargin->value();
    inscription.LineSpacing = SpinSpace->value();
    // Font fields filled from stored settings pass through CutShortString here too, as
    // InscriptionFontOf does for a font picked in the dialog.
    inscription.FontName = CutShortString(mFont.name);
    inscription.FontSize = mFont.size;
    inscription.FontStyle = mFont.style;
    inscription.FontColor = mFont.color;
    inscription.FontCharset = mFont.charset;
    // The lines come from the model, not the list widget, which only mirrors it.
    inscription.Lines = mLines.toLines();

    settings.HotkeyChange = HotKeyChange->shortcut();
    settings.HotkeyHideIcons = HotKeyHide->shortcut();
    settings.HotkeyPrevious = HotKeyPrevious->shortcut();
    settings.LaunchTrayAgentOnStartup = ChkAutorun->isChecked();
    settings.ShowTipsOnStartup = ChkTipShow->isChecked();
    settings.ShowGridlines = ChkGridlines->isChecked();
    settings.HideIconsOnStartup = ChkHideIcons->isChecked();
    settings.TransparentIconsOnStartup = ChkTransparent->isChecked();
    settings.RecycleOnDelete = ChkRecycle->isChecked();
}

void TFrmSettings::showFont() {
    LblFont->setFont(QFontOf(mFont));
    QPalette palette = LblFont->palette();
    const QColor text = ColorOfBgr(mFont.color);
    palette.setColor(QPalette::WindowText, text);
    // A light text needs a dark panel to be seen, as on a wallpaper.
    const int luminance = (299 * text.red() + 587 * text.green() + 114 * text.blue()) / 1000;
    palette.setColor(QPalette::Window,
                     luminance > 140 ? QColor(0x40, 0x40, 0x40) : QColor(0xF0, 0xF0, 0xF0));
    LblFont->setPalette(palette);
}

void TFrmSettings::showLines() {
    // Without the blocker, clear() would emit currentRowChanged(-1) and wipe the model's selection
    // before it is restored below.
    const QSignalBlocker block(LstInsc);
    LstInsc->clear();
    for (const std::string& line : mLines.items()) LstInsc->addItem(QString::fromStdString(line));
    // The selection comes back from the model; no row is selected if the model has none.
    if (const auto row = mLines.selected()) LstInsc->setCurrentRow(static_cast<int>(*row));
    // The boxes follow whether the model holds the special lines. A tick that the full list
    // refused therefore shows as unticked again.
    ChkCalendar->setChecked(mLines.ticked(SpecialLine::Calendar));
    ChkFilename->setChecked(mLines.ticked(SpecialLine::Filename));
    updateState();
}

void TFrmSettings::updateState() {
    // Signals from earlier pages, such as RdChanger on the Options page, can fire before the
    // inscription page exists. Waiting for SpdBtnRemove, made near its end, means every control
    // used below has been built.
    if (!SpdBtnRemove) return;  // still building
    SettingsControlsState state;
    state.changerMode = RdChanger->checkedId();
    state.applyToAll = RdBtnAll->isChecked();
    state.calendarTicked = ChkCalendar->isChecked();
    state.filenameTicked = ChkFilename->isChecked();
    state.selectedLine = mLines.selected();
    state.lineCount = mLines.items().size();
    // EnablingOf holds every enabling rule; this method only applies its answer to the widgets.
    const SettingsEnabling enabling = EnablingOf(state);

    SpinMin->setEnabled(enabling.interval);
    SpinSec->setEnabled(enabling.interval);
    for (QLabel* label : mIntervalLabels) label->setEnabled(enabling.interval);
    mSequenceBox->setEnabled(enabling.sequence);
    CmbAll->setEnabled(enabling.allManner);
    for (QWidget* widget : std::initializer_list<QWidget*>{CmbLarge, CmbSmall, LblSmall, LblLarge})
        widget->setEnabled(enabling.separateManners);
    for (QWidget* widget : std::initializer_list<QWidget*>{LblDay, CmbDate, CmbDay})
        widget->setEnabled(enabling.dateAndDay);
    ChkFullpath->setEnabled(enabling.filenameOptions);
    ChkShowExt->setEnabled(enabling.filenameOptions);
    SpdBtnEdit->setEnabled(enabling.editAndRemove);
    SpdBtnRemove->setEnabled(enabling.editAndRemove);
    SpdBtnUp->setEnabled(enabling.moveUp);
    SpdBtnDown->setEnabled(enabling.moveDown);
}

void TFrmSettings::SpinMinChange() {
    // The seconds minimum depends on the minutes (the page notes a 5-second minimum interval).
    // Raising the minimum clamps the current seconds value up to it.
    SpinSec->setMinimum(SecondsMinimumFor(SpinMin->value()));
}

void TFrmSettings::loadDefaultsClicked() {
    // Anything other than Yes keeps the controls as they are.
    if (mMessages.showMessage(kMessageConfirmDefaultSettings) != kIdYes) return;
    // The value-initialised data is filled by DefaultSettings. Only the controls change; the
    // settings passed to EditSettings are written only on Save.
    TSettingsData defaults{};
    DefaultSettings(defaults);
    fillControls(defaults);
}

void TFrmSettings::ChkAutorunClick(bool checked) {
    // Ticking needs no confirmation. Unticking asks, and any answer other than Yes ticks the box
    // again.
    if (checked) return;
    if (mMessages.showMessage(kMessageConfirmDisableFlickset) != kIdYes)
        ChkAutorun->setChecked(true);
}

void TFrmSettings::specialBoxClicked(SpecialLine line, bool checked) {
    if (checked) {
        // A tick refused with Full shows the message. showLines then sets the box from the model,
        // which leaves it unticked.
        if (mLines.tick(line) == InscriptionList::Outcome::Full) {
            (void)mMessages.showMessage(kMessageTooManyInscriptionLines);
        }
    } else {
        mLines.untick(line);
    }
    // This runs in both branches, so the boxes, the list and the enabling always match the model
    // afterwards.
    showLines();
}

void TFrmSettings::addLine() {
    // The limit is checked before prompting, so the user is not asked for a line that cannot be
    // added.
    if (mLines.items().size() >= kInscriptionLinesMax) {
        (void)mMessages.showMessage(kMessageTooManyInscriptionLines);
        return;
    }
    const std::optional<QString> answer = mAskText(
        QStringLiteral("Add a line"), QStringLiteral("Enter your text (Max. 50 bytes)"), {});
    // A cancelled prompt does nothing. An answer that add does not report as Done leaves the list
    // as drawn.
    if (answer) lineCommand(mLines.add(answer->toStdString()));
}

void TFrmSettings::editLine() {
    const InscriptionList::Outcome allowed = mLines.canEditSelected();
    // NotEditable gets a message; any other outcome except Done returns silently without
    // prompting.
    if (allowed == InscriptionList::Outcome::NotEditable) {
        (void)mMessages.showMessage(kMessageItemNotEditable);
        return;
    }
    if (allowed != InscriptionList::Outcome::Done) return;
    // The selected line's text is the starting value of the prompt.
    const QString current = QString::fromStdString(mLines.items()[*mLines.selected()]);
    const std::optional<QString> answer = mAskText(
        QStringLiteral("Edit a line"), QStringLiteral("Edit your text (Max. 50 bytes)"), current);
    if (answer) lineCommand(mLines.editSelected(answer->toStdString()));
}

void TFrmSettings::lineCommand(InscriptionList::Outcome outcome) {
    // Only Done redraws the list, the special boxes and the enabling; other outcomes change
    // nothing on screen.
    if (outcome == InscriptionList::Outcome::Done) showLines();
}

void TFrmSettings::LblFontClick() {
    // mAskFont changes mFont in place and returns true only on OK, so the panel is repainted just
    // then.
    if (mAskFont(mFont, this)) showFont();
}

bool TFrmSettings::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release on either label acts as its click. Returning true stops the label from
    // handling it further; all other events go to the base filter.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == LblFont) {
            LblFontClick();
            return true;
        }
        if (watched == LblMore) {
            ShowHelpTopic(kHelpHotkeys);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace papyra::hub
