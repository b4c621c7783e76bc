/*
 * Builds the main window's preview widgets at fixed offsets from an origin and hands the frame,
 * caption and picture label to a PreviewPicture, which does the drawing. The constructor must run
 * before show, clear or scale, because those go through mPicture, which only the constructor
 * fills. Both show and scale read the Keep aspect and Stretch boxes afresh through fit(), so the
 * picture follows the boxes as they are at the moment of the call.
 */
#include "hubmain/PreviewPanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

namespace papyra::hub {

PreviewPanel::PreviewPanel(QWidget* parent, QPoint origin,
                           const std::function<void()>& boxChanged) {
    // Offsets are relative to the origin: with origin (10, 20), place(219, 27, 105, 17) puts a box
    // at (229, 47).
    const auto place = [origin](int x, int y, int width, int height) {
        return QRect(origin.x() + x, origin.y() + y, width, height);
    };
    Bevel1 = new QFrame(parent);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(place(0, 0, 200, 150));
    LblPreview = new QLabel(QStringLiteral("Image preview"), parent);
    LblPreview->setObjectName(QStringLiteral("LblPreview"));
    LblPreview->setAlignment(Qt::AlignCenter);
    LblPreview->setGeometry(place(0, 0, 200, 150));
    Image1 = new QLabel(parent);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    // One pixel in on each side, so the picture sits inside the frame's border: 198 by 148 within
    // the 200 by 150 frame.
    Image1->setGeometry(place(1, 1, 198, 148));

    auto makeCheck = [&](const char* name, const char* caption, const char* hint, int y) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(QString::fromUtf8(hint));
        box->setGeometry(place(219, y, 105, 17));
        return box;
    };
    ChkAllowPreview =
        makeCheck("ChkAllowPreview", "Allow preview", "Preview image when it is clicked", 27);
    ChkKeepAspect = makeCheck("ChkKeepAspect", "Keep aspect", "No distortion of the image", 51);
    ChkStretch = makeCheck("ChkStretch", "Stretch", "Enlarge the image to fit the boundary", 75);
    // Allow preview is not connected here; it is only read, through allowed().
    for (QCheckBox* box : {ChkKeepAspect, ChkStretch})
        QObject::connect(box, &QCheckBox::toggled, parent, boxChanged);
    // Created last, because the picture takes the frame's rectangle as it is at this point.
    mPicture.emplace(Image1, LblPreview, Bevel1->geometry());
}

bool PreviewPanel::allowed() const {
    return ChkAllowPreview->isChecked();
}

PreviewFit PreviewPanel::fit() const {
    return {ChkKeepAspect->isChecked(), ChkStretch->isChecked()};
}

void PreviewPanel::show(const std::string& path) {
    mPicture->show(path, fit());
}

void PreviewPanel::clear() {
    mPicture->clear();
}

void PreviewPanel::scale() {
    mPicture->fit(fit());
}

}  // namespace papyra::hub
