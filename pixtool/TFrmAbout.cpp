/*
 * Builds the About box at fixed positions: a picture, the name in bold, two lines of text, a
 * sunken rule, one more line and an OK button that accepts the dialog. Each widget gets an object
 * name, so it can be found by name, and the box centres itself whenever it is shown.
 */
#include "pixtool/TFrmAbout.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "pixtool/FormSupport.h"

namespace papyra::editor {

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("About"));
    SetDialogFont(this);
    FixDialogSize(this, 346, 152);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(24, 16, 41, 41);
    picture->setPixmap(QIcon(ArtworkPath("pixmend")).pixmap(41, 41));

    QLabel* name = new QLabel(QStringLiteral("Pixmend"), this);
    name->setObjectName(QStringLiteral("LblName"));
    QFont bold(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    name->setFont(bold);
    name->move(79, 16);
    // Only the position was set, so adjustSize gives the label the size its bold text needs.
    name->adjustSize();
    AddLabel(this, "LblAuthor", QStringLiteral("Developed by: the Papyra team"), 80, 45);
    AddLabel(this, "LblDate", QStringLiteral("Copyright \u00a9 2026 the Papyra team"), 80, 67);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(16, 96, 315, 2);
    AddLabel(this, "LblInfo", QStringLiteral("A component of Papyra"), 24, 117);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setGeometry(256, 112, 73, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // This runs on every show, not once, so a box shown again is centred again.
    CentreOnScreen(this);
}

}  // namespace papyra::editor
