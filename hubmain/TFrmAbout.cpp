/*
 * Builds the About box as fixed-size labels stacked over one picture and handles clicks through an
 * event filter, because QLabel has no click signal. The order of creation sets the stacking: the
 * picture at the bottom, the version and date above it, a transparent cover over the whole box,
 * and the address raised above the cover so that it gets its own clicks. The filter underlines the
 * address on hover, runs the home-page callback on a left release over it, and accepts the dialog
 * on a left release anywhere on the cover.
 */
#include "hubmain/TFrmAbout.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

#include "common/gui/DialogLook.h"
#include "common/gui/MessageCatalogue.h"

namespace papyra::hub {

namespace {

QLabel* TransparentLabel(QWidget* parent, const char* name, const QString& text, int pointSize,
                         const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // The picture below shows through the text's background.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent, std::function<void()> openHomePage)
    : QDialog(parent), mOpenHomePage(std::move(openHomePage)) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // With no title bar, a click on the cover is how the mouse closes the box.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(400, 245);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(0, 0, 400, 245);
    // The SVG is rendered at the box's own size, 400 by 245.
    picture->setPixmap(QIcon(QStringLiteral(":/icons/about-hubwise.svg")).pixmap(400, 245));

    const QColor grey(0x80, 0x80, 0x80);
    LblVer = TransparentLabel(this, "LblVer", QStringLiteral("Version 1.1"), 8, grey);
    LblVer->move(307, 55);
    // Sized after the text and font are set, so the label covers no more of the picture than its
    // text needs.
    LblVer->adjustSize();
    LblDate = TransparentLabel(this, "LblDate", QStringLiteral("11 Jun 2003"), 8, grey);
    LblDate->move(307, 70);
    LblDate->adjustSize();

    LblCover = new QLabel(this);
    LblCover->setObjectName(QStringLiteral("LblCover"));
    LblCover->setGeometry(0, 0, 400, 245);
    LblCover->setAttribute(Qt::WA_TranslucentBackground);
    // Created after the texts, so it lies over them and takes the clicks on the picture.
    LblCover->installEventFilter(this);

    LblWebsite = TransparentLabel(this, "LblWebsite",
                                  QString::fromStdString(WebPageAddress(kHomePage)), 9, Qt::blue);
    LblWebsite->move(172, 183);
    LblWebsite->adjustSize();
    LblWebsite->setCursor(Qt::PointingHandCursor);
    LblWebsite->setToolTip(QStringLiteral("Click to visit"));
    LblWebsite->installEventFilter(this);
    // The cover was created earlier and spans the whole box; raising the address puts it on top,
    // so its clicks reach it.
    LblWebsite->raise();
}

void TFrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred only when the program shows the box, not on spontaneous shows from the window
    // system.
    if (!event->spontaneous()) CentreOnScreen(this);
}

bool TFrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LblWebsite) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = LblWebsite->font();
            // The underline is added on Enter and removed on Leave.
            font.setUnderline(event->type() == QEvent::Enter);
            LblWebsite->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            mOpenHomePage();
            // Returning true consumes the release, so it goes no further.
            return true;
        }
    } else if (watched == LblCover && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        accept();
        return true;
    }
    // All other events, right clicks included, are handled as usual.
    return QDialog::eventFilter(watched, event);
}

}  // namespace papyra::hub
