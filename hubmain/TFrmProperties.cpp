/*
 * Builds a fixed-size dialog that shows the wallpaper facts of one source: a thumbnail, seven
 * captioned values and the path. The constructor places every control at fixed coordinates and
 * wires the Copy and Close buttons. LoadWallpaperInfo reads the properties for the source last
 * passed to setSource (WindowsDesktop by default), decodes the picture, and then either fills the
 * controls or shows a message and returns false. clipboardText reads the values back from the
 * controls, so it shows whatever the last successful load wrote, or the placeholder texts if no
 * load succeeded. showEvent centres the dialog when the program shows it.
 */
#include "hubmain/TFrmProperties.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "common/MessageCodes.h"
#include "common/gui/DialogLook.h"
#include "platform/BitmapImage.h"
#include "platform/ImageFile.h"

namespace papyra::hub {

namespace {

// Makes a plain-text label at a fixed position with a 200 by 16 size. Plain text keeps characters
// such as '<' or '&' in a file path from being read as markup.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, 200, 16);
    return label;
}

}  // namespace

TFrmProperties::TFrmProperties(const RegistryStore& registry, QWidget* parent,
                               MessagePresenter* messages)
    : QDialog(parent), mRegistry(registry), mMessages(messages ? *messages : mBoxes) {
    setObjectName(QStringLiteral("FrmProperties"));
    setWindowTitle(QStringLiteral("Wallpaper properties"));
    SetDialogFont(this);
    FixDialogSize(this, 413, 288);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Panel);
    bevel->setFrameShadow(QFrame::Raised);
    bevel->setGeometry(12, 12, 153, 113);
    Img1 = new QLabel(bevel);
    Img1->setObjectName(QStringLiteral("Img1"));
    Img1->setAlignment(Qt::AlignCenter);
    Img1->setGeometry(8, 8, 137, 97);

    // Caption rows 0 to 3 sit in the right column beside the thumbnail at x 180. Rows 4 to 6 sit
    // in the left column at x 16 below it, level with EdtPath (138), LblSize (164) and LblDisplay
    // (212).
    const int tops[] = {16, 40, 64, 88, 140, 164, 212};
    for (int i = 0; i < 7; ++i) {
        const std::string name = "Lbl" + std::to_string(i + 1);
        mCaptions[i] = Label(this, name.c_str(), QString::fromLatin1(kWallpaperPropertyCaptions[i]),
                             i == 4 || i == 5 || i == 6 ? 16 : 180, tops[i]);
        // The fixed width of 100 replaces the 200 from Label. Captions then end at x 280 or x 116,
        // just before the value controls that start at 280 and 118/120.
        mCaptions[i]->setFixedWidth(100);
    }
    LblFormat = Label(this, "LblFormat", QStringLiteral("Unknown"), 280, 16);
    LblWidth = Label(this, "LblWidth", QStringLiteral("0"), 280, 40);
    LblHeight = Label(this, "LblHeight", QStringLiteral("0"), 280, 64);
    LblColors = Label(this, "LblColors", QStringLiteral("Unknown"), 280, 88);
    EdtPath = new QLineEdit(this);
    EdtPath->setObjectName(QStringLiteral("EdtPath"));
    EdtPath->setFrame(false);
    EdtPath->setReadOnly(true);
    EdtPath->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Two pixels left: a frameless edit keeps a margin before its text.
    EdtPath->setGeometry(118, 138, 282, 20);
    LblSize = Label(this, "LblSize", QStringLiteral("0 KB"), 120, 164);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel2"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(12, 196, 389, 2);
    LblDisplay = Label(this, "LblDisplay", QStringLiteral("Unknown"), 120, 212);

    auto* copy = new QPushButton(QStringLiteral("&Copy to clipboard"), this);
    copy->setObjectName(QStringLiteral("BtnCopy"));
    copy->setToolTip(QStringLiteral("Copy the above information to clipboard"));
    copy->setGeometry(196, 250, 120, 25);
    auto* close = new QPushButton(QStringLiteral("Clo&se"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    close->setToolTip(QStringLiteral("Close the dialog"));
    close->setGeometry(326, 250, 75, 25);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(clipboardText()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmProperties::LoadWallpaperInfo() {
    const auto properties = ReadWallpaperProperties(mRegistry, mSource);
    QPixmap picture;
    if (properties) {
        // An exception while loading or converting the image is swallowed and leaves picture null.
        // The check below then treats an unreadable file the same as missing registry values.
        try {
            Bitmap bitmap;
            LoadImageAsBitmap(properties->path, bitmap);
            picture = QPixmap::fromImage(BitmapToImage(bitmap));
        } catch (const std::exception&) {
        }
    }
    // On failure nothing is filled, so the labels keep their placeholders ("Unknown", "0", "0
    // KB").
    if (!properties || picture.isNull()) {
        mMessages.showMessage(kMessageNoWallpaper);
        return false;
    }
    LblFormat->setText(QString::fromStdString(properties->format));
    LblWidth->setText(QString::number(properties->width));
    LblHeight->setText(QString::number(properties->height));
    LblColors->setText(QString::fromStdString(properties->colors));
    EdtPath->setText(QString::fromStdString(properties->path));
    LblSize->setText(QString::fromStdString(properties->size));
    LblDisplay->setText(QString::fromStdString(properties->manner));
    // setText leaves the cursor at the end of the text. Moving it to 0 makes a long path show its
    // beginning instead.
    EdtPath->setCursorPosition(0);
    // The picture is scaled to the thumbnail label's 137 by 97 size, keeping its aspect ratio. For
    // example, 1024 by 768 is height-limited (97/768) and becomes 129 by 97.
    Img1->setPixmap(picture.scaled(Img1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setWindowTitle(QString::fromLatin1(WallpaperPropertiesHeading(mSource)) +
                   QStringLiteral(" properties"));
    return true;
}

QString TFrmProperties::clipboardText() const {
    // The text is the heading, a rule of 22 dashes, and then one line per row made of the caption,
    // ": " and the value. Lines are joined with CRLF.
    QStringList lines{QString::fromLatin1(WallpaperPropertiesHeading(mSource)),
                      QString(22, QLatin1Char('-'))};
    const QString values[] = {LblFormat->text(), LblWidth->text(), LblHeight->text(),
                              LblColors->text(), EdtPath->text(),  LblSize->text(),
                              LblDisplay->text()};
    for (int i = 0; i < 7; ++i) lines << mCaptions[i]->text() + QStringLiteral(": ") + values[i];
    return lines.join(QStringLiteral("\r\n"));
}

void TFrmProperties::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only non-spontaneous shows, from show() or exec(), recentre the dialog. A show that comes
    // from the window system, such as restoring from minimised, leaves the dialog where the user
    // moved it.
    if (!event->spontaneous()) CentreOnScreen(this);
}

}  // namespace papyra::hub
