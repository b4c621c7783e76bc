/*
 * Builds the RGB dialog and routes its controls to the RgbPreview that AttachImage creates. Slider
 * changes, the preview box and Apply each reach the preview through guarded, which does nothing
 * before AttachImage and runs the step under RunCommand. Cancel rejects with the picture as last
 * previewed, and the caller collects the saved copy with takeSavedBitmap.
 */
#include "pixtool/TFrmRGB.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "pixtool/FormSupport.h"

namespace papyra::editor {

TFrmRGB::TFrmRGB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmRGB"));
    setWindowTitle(QStringLiteral("Adjust RGB value"));
    SetDialogFont(this);
    FixDialogSize(this, 488, 261);

    auto* group = new QGroupBox(QStringLiteral("RGB value (-255~255)"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(24, 24, 441, 177);
    const char* const names[3] = {"Red", "Green", "Blue"};
    const char* const sliderNames[3] = {"TrackBarRed", "TrackBarGreen", "TrackBarBlue"};
    const char* const valueNames[3] = {"LblRed", "LblGreen", "LblBlue"};
    const char* const captionNames[3] = {"Label2", "Label3", "Label4"};
    for (int k = 0; k < 3; ++k) {
        // Rows are 48 pixels apart, so the tops are 35, 83 and 131 inside the group box.
        const int top = 35 + 48 * k;
        auto* caption = new QLabel(QString::fromLatin1(names[k]), group);
        caption->setObjectName(QString::fromLatin1(captionNames[k]));
        caption->move(24, top);
        mValueLabels[k] = new QLabel(QStringLiteral("0"), group);
        mValueLabels[k]->setObjectName(QString::fromLatin1(valueNames[k]));
        mValueLabels[k]->setGeometry(64, top, 36, 14);
        mTrackBars[k] = new QSlider(Qt::Horizontal, group);
        mTrackBars[k]->setObjectName(QString::fromLatin1(sliderNames[k]));
        mTrackBars[k]->setGeometry(104, top - 3, 313, 33);
        // The range matches RgbOffsets. valueChanged fires on each change, by dragging or by
        // setValue, and each one goes to ChangeRGB.
        mTrackBars[k]->setRange(-255, 255);
        mTrackBars[k]->setValue(0);
        mTrackBars[k]->setPageStep(10);
        mTrackBars[k]->setTickPosition(QSlider::NoTicks);
        connect(mTrackBars[k], &QSlider::valueChanged, this, &TFrmRGB::ChangeRGB);
    }

    mChkPreview = new QCheckBox(QStringLiteral("Effect preview"), this);
    mChkPreview->setObjectName(QStringLiteral("ChkPreview"));
    mChkPreview->setGeometry(24, 215, 105, 25);
    // Preview starts ticked, so the first slider move previews at once.
    mChkPreview->setChecked(true);
    mBtnUndo = new QPushButton(QIcon(ArtworkPath("undo")), QStringLiteral("&Undo"), this);
    mBtnUndo->setObjectName(QStringLiteral("BtnUndo"));
    mBtnUndo->setGeometry(184, 216, 89, 25);
    mBtnApply = new QPushButton(QStringLiteral("&Apply"), this);
    mBtnApply->setObjectName(QStringLiteral("BtnApply"));
    mBtnApply->setGeometry(280, 216, 89, 25);
    mBtnApply->setDefault(true);
    mBitBtn2 = new QPushButton(QStringLiteral("&Cancel"), this);
    mBitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    mBitBtn2->setGeometry(376, 216, 89, 25);

    // The dialog listens to clicked rather than toggled, so only a user's click changes the
    // preview; setChecked from code does not.
    connect(mChkPreview, &QCheckBox::clicked, this, &TFrmRGB::ChkPreviewClick);
    connect(mBtnUndo, &QPushButton::clicked, this, &TFrmRGB::BtnUndoClick);
    connect(mBtnApply, &QPushButton::clicked, this, &TFrmRGB::BtnApplyClick);
    connect(mBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmRGB::~TFrmRGB() = default;

void TFrmRGB::AttachImage(TProEffectImage& image) {
    mPreview = std::make_unique<RgbPreview>(image);
}

const Bitmap& TFrmRGB::savedBitmap() const {
    // Before AttachImage there is no preview, and a static empty Bitmap gives a reference that
    // stays valid.
    static const Bitmap kNone;
    return mPreview ? mPreview->savedBitmap() : kNone;
}

Bitmap TFrmRGB::takeSavedBitmap() {
    return mPreview ? mPreview->takeSavedBitmap() : Bitmap();
}

RgbOffsets TFrmRGB::offsets() const {
    return {mTrackBars[0]->value(), mTrackBars[1]->value(), mTrackBars[2]->value()};
}

template <class Step>
void TFrmRGB::guarded(Step step) {
    // The step gets the preview by reference. Any failure is shown by RunCommand instead of
    // leaving the slot.
    if (mPreview) RunCommand([&] { step(*mPreview); });
}

void TFrmRGB::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void TFrmRGB::ChangeRGB() {
    // The labels are updated before the preview, so they show the values even with no image
    // attached.
    for (int k = 0; k < 3; ++k) mValueLabels[k]->setText(QString::number(mTrackBars[k]->value()));
    guarded(
        [&](RgbPreview& preview) { preview.offsetsChanged(offsets(), mChkPreview->isChecked()); });
}

void TFrmRGB::ChkPreviewClick(bool checked) {
    guarded([&](RgbPreview& preview) { preview.previewToggled(checked, offsets()); });
}

void TFrmRGB::BtnUndoClick() {
    // Each slider whose value changes emits valueChanged. Resetting three moved sliders therefore
    // previews three times when preview is ticked, and the last time all offsets are zero.
    for (QSlider* slider : mTrackBars) slider->setValue(0);
}

void TFrmRGB::BtnApplyClick() {
    // Applies the offsets whether or not preview is ticked, then accepts.
    guarded([&](RgbPreview& preview) { preview.apply(offsets()); });
    accept();
}

}  // namespace papyra::editor
