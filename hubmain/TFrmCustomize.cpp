/*
 * Lets the user override two cells of one library row, its inscription and its display manner, and
 * shows the row's file facts read-only. The dialog keeps a reference to the row, so the row must
 * outlive it. showEvent fills the controls from the row's cells each time the program shows the
 * dialog, and only BtnOKClick writes back, so Cancel leaves the row unchanged. Each choice is a
 * pair of radios, Auto or Customized; updateState enables the custom controls only while
 * Customized is checked. The cell texts are parsed by ParseInscription and ParseDisplayManner and
 * rebuilt by InscriptionText and DisplayMannerText.
 */
#include "hubmain/TFrmCustomize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "common/CellTexts.h"
#include "common/gui/DialogLook.h"
#include "common/gui/ShowMessageOf.h"

namespace papyra::hub {

// Plain text whose newlines become line breaks in the manner box's tooltip.
const char* const kDisplayMannersHint =
    "Display manners:\n\nCentered:  place at the desktop center without any "
    "transformation\nTiled: fill the desktop with the wallpaper repeatedly\nStretched: enlarge "
    "the wallpaper to fit the boundary of the desktop\nZoomed: fill the desktop keeping the "
    "proportions, cutting off what overflows\nFitted: show the whole wallpaper as large as "
    "the desktop allows, keeping the proportions";

QStringList DisplayMannerItems() {
    QStringList items;
    // Items go in DisplayManner order, so an item's index is its manner; fillFromRow and
    // BtnOKClick rely on this when they convert between index and manner.
    for (int manner = 0; manner < kMannerCount; ++manner)
        items << QString::fromStdString(MannerName(static_cast<DisplayManner>(manner)));
    return items;
}

namespace {

QLabel* FactLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // Captions, created without a name, are 70 pixels wide; value labels are 200.
    label->setGeometry(left, top, name ? 200 : 70, 16);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    int left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // All three buttons share one row; lefts of 96, 177 and 258 leave 6 pixels between buttons 75
    // wide.
    button->setGeometry(left, 332, 75, 25);
    return button;
}

}  // namespace

TFrmCustomize::TFrmCustomize(LibraryEntry& row, QWidget* parent) : QDialog(parent), mRow(row) {
    setObjectName(QStringLiteral("FrmCustomize"));
    setWindowTitle(QStringLiteral("Customize entry"));
    SetDialogFont(this);
    FixDialogSize(this, 346, 369);

    // Captions are named here rather than through FactLabel, because a name there would size them
    // as value labels.
    FactLabel(this, nullptr, QStringLiteral("File"), 16, 14)->setObjectName("Label1");
    EdtFilename = new QLineEdit(this);
    EdtFilename->setObjectName(QStringLiteral("EdtFilename"));
    // Two pixels left: a frameless edit keeps a margin before its text.
    EdtFilename->setGeometry(86, 12, 244, 20);
    EdtFilename->setFrame(false);
    EdtFilename->setReadOnly(true);
    EdtFilename->setToolTip(QStringLiteral("Wallpaper filename"));
    // The face colour of the form, as a label would show it.
    EdtFilename->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));

    FactLabel(this, nullptr, QStringLiteral("Dimensions:"), 16, 40)->setObjectName("Label2");
    // Value labels start empty; fillFromRow sets them when the dialog is shown.
    LblDimensions = FactLabel(this, "LblDimensions", {}, 88, 40);
    FactLabel(this, nullptr, QStringLiteral("Grouping:"), 16, 60)->setObjectName("Label3");
    LblGrouping = FactLabel(this, "LblGrouping", {}, 88, 60);
    FactLabel(this, nullptr, QStringLiteral("Colors:"), 16, 80)->setObjectName("Label4");
    LblColors = FactLabel(this, "LblColors", {}, 88, 80);
    FactLabel(this, nullptr, QStringLiteral("Format:"), 16, 100)->setObjectName("Label5");
    LblFormat = FactLabel(this, "LblFormat", {}, 88, 100);

    auto* inscription = new QGroupBox(QStringLiteral("Inscription"), this);
    inscription->setObjectName(QStringLiteral("GroupBox1"));
    inscription->setGeometry(12, 126, 322, 110);
    RdBtnInscAuto = new QRadioButton(
        QStringLiteral("Auto: use the inscription in 'Settings - Inscription'"), inscription);
    RdBtnInscAuto->setObjectName(QStringLiteral("RdBtnInscAuto"));
    RdBtnInscAuto->setGeometry(12, 20, 300, 20);
    // The Auto defaults are overwritten by fillFromRow when the dialog is shown.
    RdBtnInscAuto->setChecked(true);
    // Both radios have the group box as parent, so Qt makes them exclusive without a button group.
    RdBtnInscCust = new QRadioButton(QStringLiteral("Customized"), inscription);
    RdBtnInscCust->setObjectName(QStringLiteral("RdBtnInscCust"));
    RdBtnInscCust->setGeometry(12, 44, 100, 20);
    EdtInsc = new QLineEdit(inscription);
    EdtInsc->setObjectName(QStringLiteral("EdtInsc"));
    EdtInsc->setToolTip(QStringLiteral("Enter a line of inscription (for this entry only)"));
    EdtInsc->setGeometry(30, 66, 280, 20);
    ChkAppend = new QCheckBox(QStringLiteral("Append to inscription in 'Settings'"), inscription);
    ChkAppend->setObjectName(QStringLiteral("ChkAppend"));
    ChkAppend->setGeometry(30, 88, 280, 18);
    ChkAppend->setChecked(true);

    auto* display = new QGroupBox(QStringLiteral("Display manner"), this);
    display->setObjectName(QStringLiteral("GroupBox2"));
    display->setGeometry(12, 244, 322, 78);
    RdBtnDisplayAuto = new QRadioButton(QStringLiteral("Auto: let the program choose"), display);
    RdBtnDisplayAuto->setObjectName(QStringLiteral("RdBtnDisplayAuto"));
    RdBtnDisplayAuto->setGeometry(12, 20, 300, 20);
    RdBtnDisplayAuto->setChecked(true);
    RdBtnDisplayCust = new QRadioButton(QStringLiteral("Customized"), display);
    RdBtnDisplayCust->setObjectName(QStringLiteral("RdBtnDisplayCust"));
    RdBtnDisplayCust->setGeometry(12, 46, 100, 20);
    CmbDisplay = new QComboBox(display);
    CmbDisplay->setObjectName(QStringLiteral("CmbDisplay"));
    CmbDisplay->addItems(DisplayMannerItems());
    CmbDisplay->setCurrentIndex(0);
    CmbDisplay->setToolTip(QString::fromLatin1(kDisplayMannersHint));
    CmbDisplay->setGeometry(120, 45, 120, 22);

    QPushButton* ok =
        Button(this, "BtnOK", QStringLiteral("&OK"), QStringLiteral("Save and close"), 96);
    // As the default button, OK is what Enter presses, so Enter saves.
    ok->setDefault(true);
    QPushButton* cancel = Button(this, "BtnCancel", QStringLiteral("&Cancel"),
                                 QStringLiteral("Close without saving"), 177);
    QPushButton* help =
        Button(this, "BtnHelp", QStringLiteral("&Help"), QStringLiteral("See help file"), 258);
    connect(ok, &QPushButton::clicked, this, &TFrmCustomize::BtnOKClick);
    // Cancel rejects without touching the row.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpCustomize); });
    // Each switch toggles two radios, so updateState runs twice; it only re-reads the current
    // state.
    for (QRadioButton* radio : {RdBtnInscAuto, RdBtnInscCust, RdBtnDisplayAuto, RdBtnDisplayCust})
        connect(radio, &QRadioButton::toggled, this, &TFrmCustomize::updateState);
    // Run once here so the enabled state matches the Auto defaults before any toggle.
    updateState();
}

void TFrmCustomize::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Filled only on shows from the program, so a spontaneous show does not undo edits in
    // progress.
    if (event->spontaneous()) return;
    CentreOnScreen(this);
    fillFromRow();
}

void TFrmCustomize::fillFromRow() {
    EdtFilename->setText(QString::fromStdString(mRow.fullPath()));
    // Cursor at 0, so a long path shows its start.
    EdtFilename->setCursorPosition(0);
    LblDimensions->setText(QString::fromStdString(mRow.cells[kCellDimensions]));
    LblGrouping->setText(QString::fromStdString(mRow.cells[kCellGrouping]));
    LblColors->setText(QString::fromStdString(mRow.cells[kCellColors]));
    // icon 1 and 2 name the two formats; any other value shows Error.
    LblFormat->setText(mRow.icon == 1   ? QStringLiteral("Bitmap")
                       : mRow.icon == 2 ? QStringLiteral("JPEG image")
                                        : QStringLiteral("Error"));

    // With Auto, the custom edit and the Append box keep their current values; updateState
    // disables them.
    const InscriptionCell inscription = ParseInscription(mRow.cells[kCellInscription]);
    (inscription.isAuto ? RdBtnInscAuto : RdBtnInscCust)->setChecked(true);
    if (!inscription.isAuto) {
        EdtInsc->setText(QString::fromStdString(inscription.text));
        ChkAppend->setChecked(inscription.append);
    }
    const DisplayCell display = ParseDisplayManner(mRow.cells[kCellDisplay]);
    (display.isAuto ? RdBtnDisplayAuto : RdBtnDisplayCust)->setChecked(true);
    // The manner is used directly as the combo index, relying on DisplayMannerItems' order.
    if (!display.isAuto) CmbDisplay->setCurrentIndex(display.manner);
    // Checking a radio that is already checked emits no toggle, so updateState is called directly.
    updateState();
}

void TFrmCustomize::updateState() {
    EdtInsc->setEnabled(RdBtnInscCust->isChecked());
    ChkAppend->setEnabled(RdBtnInscCust->isChecked());
    CmbDisplay->setEnabled(RdBtnDisplayCust->isChecked());
}

void TFrmCustomize::BtnOKClick() {
    // All three controls are read whichever radio is checked; InscriptionText builds the cell text
    // from them.
    mRow.cells[kCellInscription] = InscriptionText(
        RdBtnInscAuto->isChecked(), ChkAppend->isChecked(), EdtInsc->text().toStdString());
    mRow.cells[kCellDisplay] = DisplayMannerText(
        RdBtnDisplayAuto->isChecked(), static_cast<DisplayManner>(CmbDisplay->currentIndex()));
    // Accepting only after both cells are written lets the caller see the finished row.
    accept();
}

}  // namespace papyra::hub
