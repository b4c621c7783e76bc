/*
 * Builds the crop dialog from four spin boxes for the corners. Every change goes to DrawRect,
 * which enables Crop only for an upright rectangle and passes the rectangle to the CropSelection
 * made by AttachImage. Crop closes the dialog only when the selection reports a crop, and any
 * close, Cancel included, first calls finish on the selection.
 */
#include "pixtool/TFrmRegion.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "effects/EditorImage.h"
#include "pixtool/FormSupport.h"

namespace papyra::editor {

namespace {

QSpinBox* AddSpin(QWidget* form, const char* name, int left, int top) {
    auto* spin = new QSpinBox(form);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setGeometry(left, top, 65, 23);
    // The range is 0..0 until AttachImage sets the maxima from the picture size.
    spin->setRange(0, 0);
    return spin;
}

}  // namespace

TFrmRegion::TFrmRegion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRegion"));
    setWindowTitle(QStringLiteral("Select a regtangular region"));
    SetDialogFont(this);
    FixDialogSize(this, 308, 230);

    AddLabel(this, "Label1", QStringLiteral("Coordinates of the top left corner"), 32, 24);
    AddLabel(this, "Label3", QStringLiteral("X"), 40, 52);
    AddLabel(this, "Label4", QStringLiteral("Y"), 176, 52);
    mSpinX0 = AddSpin(this, "SpinX0", 64, 48);
    mSpinY0 = AddSpin(this, "SpinY0", 200, 48);
    AddLabel(this, "Label2", QStringLiteral("Coordinates of the bottom right corner"), 32, 96);
    AddLabel(this, "Label5", QStringLiteral("X"), 40, 132);
    AddLabel(this, "Label6", QStringLiteral("Y"), 176, 132);
    mSpinX1 = AddSpin(this, "SpinX1", 64, 128);
    mSpinY1 = AddSpin(this, "SpinY1", 200, 128);

    mBtnCrop = new QPushButton(QStringLiteral("C&rop"), this);
    mBtnCrop->setObjectName(QStringLiteral("BtnCrop"));
    mBtnCrop->setGeometry(64, 176, 89, 25);
    mBtnCrop->setDefault(true);
    mBitBtn2 = new QPushButton(QStringLiteral("&Cancel"), this);
    mBitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    mBitBtn2->setGeometry(165, 176, 89, 25);

    for (QSpinBox* spin : {mSpinX0, mSpinY0, mSpinX1, mSpinY1})
        connect(spin, &QSpinBox::valueChanged, this, &TFrmRegion::DrawRect);
    connect(mBtnCrop, &QPushButton::clicked, this, &TFrmRegion::BtnCropClick);
    connect(mBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmRegion::~TFrmRegion() = default;

// Both corners may reach the full width and height, e.g. 0..640 on a picture 640 pixels wide,
// since right and bottom are edges one past the last pixel.
void TFrmRegion::AttachImage(TProEffectImage& image, int frameUnit) {
    mSelection = std::make_unique<CropSelection>(image, frameUnit);
    const int width = image.picture().width();
    const int height = image.picture().height();
    mSpinX0->setMaximum(width);
    mSpinX1->setMaximum(width);
    mSpinY0->setMaximum(height);
    mSpinY1->setMaximum(height);
}

void TFrmRegion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void TFrmRegion::DrawRect() {
    // Left, top, right, bottom order, the same as EffectRect elsewhere.
    const EffectRect rect{mSpinX0->value(), mSpinY0->value(), mSpinX1->value(), mSpinY1->value()};
    // A rectangle turned inside out cannot be cropped to.
    mBtnCrop->setEnabled(!IsCropRectInverted(rect));
    // Before AttachImage only the button state changes.
    if (mSelection) mSelection->selectionChanged(rect);
}

void TFrmRegion::BtnCropClick() {
    if (!mSelection) return;
    bool cropped = false;
    // cropped stays false if crop fails inside RunCommand, and the dialog then stays open.
    RunCommand([&] { cropped = mSelection->crop(); });
    if (cropped) accept();
}

// accept, reject and closing the window all end here, so finish runs however the dialog ends.
void TFrmRegion::done(int result) {
    // Without a crop the frame goes and the picture is as it was.
    if (mSelection) mSelection->finish();
    QDialog::done(result);
}

}  // namespace papyra::editor
