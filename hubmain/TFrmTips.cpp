/*
 * Shows one tip at a time from a list of lines, with Previous and Next stepping through it and a
 * checkbox for showing tips at startup. The caller sets the starting index and flag with
 * setTipState before showing. Each program-made show then ticks the box from the flag and steps
 * once forward, so the first tip seen is the one after the stored index. The index and flag live
 * in members, changed by the buttons and the checkbox, and Close ends the dialog with reject.
 */
#include "hubmain/TFrmTips.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

#include "common/Tips.h"
#include "common/gui/DialogLook.h"

namespace papyra::hub {

namespace {

// Every button shares a top of 207 and a width of 72, so callers space them by left edge alone:
// 150, 228 and 306 are 78 pixels apart, leaving a 6-pixel gap between buttons.
QToolButton* FlatButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, int left) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(left, 207, 72, 28);
    return button;
}

}  // namespace

TFrmTips::TFrmTips(std::vector<std::string> lines, QWidget* parent)
    : QDialog(parent), mLines(std::move(lines)) {
    // An empty list gets one fallback line so the list the index steps through is never empty.
    if (mLines.empty()) mLines.emplace_back(kFallbackTip);
    setObjectName(QStringLiteral("FrmTips"));
    setWindowTitle(QStringLiteral("Tips"));
    SetDialogFont(this);
    FixDialogSize(this, 387, 244);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Shape1"));
    panel->setGeometry(9, 8, 369, 193);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    auto* symbol = new QLabel(panel);
    symbol->setObjectName(QStringLiteral("Image1"));
    symbol->setGeometry(12, 12, 41, 57);
    symbol->setPixmap(QIcon(QStringLiteral(":/icons/tips-bulb.svg")).pixmap(41, 57));
    auto* heading = new QLabel(panel);
    heading->setObjectName(QStringLiteral("Image2"));
    heading->setGeometry(64, 14, 153, 25);
    heading->setPixmap(QIcon(QStringLiteral(":/icons/tips-heading.svg")).pixmap(153, 25));

    QFont tipFont(QStringLiteral("Sans Serif"));
    tipFont.setPointSize(10);
    LblTitle = new QLabel(QStringLiteral("1. Title of the tip"), panel);
    LblTitle->setObjectName(QStringLiteral("LblTitle"));
    QFont bold = tipFont;
    bold.setBold(true);
    LblTitle->setFont(bold);
    // Plain text keeps any markup-like characters in a tip from being read as rich text.
    LblTitle->setTextFormat(Qt::PlainText);
    LblTitle->setGeometry(64, 46, 296, 22);
    LblText = new QLabel(panel);
    LblText->setObjectName(QStringLiteral("LblText"));
    LblText->setFont(tipFont);
    LblText->setWordWrap(true);
    LblText->setTextFormat(Qt::PlainText);
    LblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblText->setGeometry(40, 80, 321, 97);

    ChkShow = new QCheckBox(QStringLiteral("Show on startup"), this);
    ChkShow->setObjectName(QStringLiteral("ChkShow"));
    ChkShow->setGeometry(12, 211, 130, 20);
    SpeedButton1 = FlatButton(this, "SpeedButton1", QStringLiteral("&Previous"),
                              QStringLiteral("Last tip"), 150);
    SpeedButton2 =
        FlatButton(this, "SpeedButton2", QStringLiteral("&Next"), QStringLiteral("Next tip"), 228);
    SpeedButton3 = FlatButton(this, "SpeedButton3", QStringLiteral("&Close"),
                              QStringLiteral("Close the dialog"), 306);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmTips::showPreviousTip);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmTips::showNextTip);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::reject);
    // clicked fires on user clicks, not on setChecked, so ticking the box in showEvent does not
    // run ChkShowClick.
    connect(ChkShow, &QCheckBox::clicked, this, &TFrmTips::ChkShowClick);
}

void TFrmTips::setTipState(int index, bool showAtStartup) {
    mIndex = index;
    mShow = showAtStartup;
}

void TFrmTips::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show from the window system, such as a restore, leaves the box and the current tip as they
    // were.
    if (event->spontaneous()) return;
    CentreOnScreen(this);
    ChkShow->setChecked(mShow);
    showNextTip();
}

void TFrmTips::showPreviousTip() {
    mIndex = PreviousTipIndex(mIndex, static_cast<int>(mLines.size()));
    showTip();
}

void TFrmTips::showNextTip() {
    mIndex = NextTipIndex(mIndex, static_cast<int>(mLines.size()));
    showTip();
}

void TFrmTips::ChkShowClick() {
    mShow = ChkShow->isChecked();
}

void TFrmTips::showTip() {
    // The displayed number is one-based: an index of 0 shows as "1. " before the title split from
    // the line.
    const Tip tip = SplitTip(mLines[static_cast<std::size_t>(mIndex)]);
    LblTitle->setText(QString::number(mIndex + 1) + QStringLiteral(". ") +
                      QString::fromStdString(tip.title));
    LblText->setText(QString::fromStdString(tip.text));
}

}  // namespace papyra::hub
