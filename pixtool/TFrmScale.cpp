/*
 * Builds the effect-strength dialog with fixed widget geometry and hands every user action to a
 * FilterPreview, which holds the saved picture and does the preview work. setEffectBmp creates
 * that preview with two hooks: one posts a finished worker result back to the GUI thread through a
 * queued call, the other schedules RunPendingPreview on the next event-loop pass. Each slot goes
 * through guarded, so it does nothing until setEffectBmp has run, and the preview's step runs
 * inside RunCommand, which the template's comment ties to a failed effect.
 */
#include "pixtool/TFrmScale.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "pixtool/FormSupport.h"

namespace papyra::editor {

TFrmScale::TFrmScale(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmScale"));
    SetDialogFont(this);
    FixDialogSize(this, 385, 148);

    mLblValue = new QLabel(QStringLiteral("1"), this);
    mLblValue->setObjectName(QStringLiteral("LblValue"));
    mLblValue->move(24, 16);
    mLblValue->resize(24, 14);
    mLblInfo = new QLabel(QStringLiteral("(Brightness)"), this);
    mLblInfo->setObjectName(QStringLiteral("LblInfo"));
    mLblInfo->setGeometry(48, 16, 320, 14);

    mTrackBar = new QSlider(Qt::Horizontal, this);
    mTrackBar->setObjectName(QStringLiteral("TrackBar1"));
    mTrackBar->setGeometry(16, 48, 353, 33);
    mTrackBar->setRange(1, 100);
    mTrackBar->setValue(1);
    mTrackBar->setPageStep(10);
    mTrackBar->setSingleStep(0);  // the arrow keys and the wheel do not move it
    mTrackBar->setTickInterval(5);
    mTrackBar->setTickPosition(QSlider::TicksBelow);

    mChkPreview = new QCheckBox(QStringLiteral("Effect preview"), this);
    mChkPreview->setObjectName(QStringLiteral("ChkPreview"));
    mChkPreview->setGeometry(24, 107, 105, 17);
    mChkPreview->setChecked(true);

    mBtnApply = new QPushButton(QStringLiteral("&OK"), this);
    mBtnApply->setObjectName(QStringLiteral("BtnApply"));
    mBtnApply->setGeometry(177, 104, 89, 25);
    mBtnApply->setDefault(true);
    mBitBtn1 = new QPushButton(QStringLiteral("&Cancel"), this);
    mBitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    mBitBtn1->setGeometry(274, 104, 89, 25);

    // valueChanged also fires for page steps and for a programmatic setValue, not only for drags;
    // sliderPressed and sliderReleased bracket a drag, so the preview knows while the thumb is
    // held.
    connect(mTrackBar, &QSlider::valueChanged, this, &TFrmScale::TrackBar1Change);
    connect(mTrackBar, &QSlider::sliderPressed, this, [this] { SliderHeld(true); });
    connect(mTrackBar, &QSlider::sliderReleased, this, [this] { SliderHeld(false); });
    connect(mChkPreview, &QCheckBox::clicked, this, &TFrmScale::ChkPreviewClick);
    connect(mBtnApply, &QPushButton::clicked, this, &TFrmScale::BtnApplyClick);
    connect(mBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmScale::~TFrmScale() = default;

void TFrmScale::setEffectName(const QString& name) {
    setWindowTitle(name);
    mLblInfo->setText(QStringLiteral("(%1 1~100)").arg(name));
}

void TFrmScale::setEffectBmp(TProEffectImage& image) {
    mPreview.reset();  // its worker ends before a new one starts
    // A finished preview comes back through the event loop; a failure shows
    // in the error box, as one computed here would.
    auto worker = std::make_unique<ThreadPreviewWorker>([this](std::function<void()> done) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { RunCommand(done); }, Qt::QueuedConnection);
    });
    // The preview receives mEffectIndex at this point, which is why setEffectIndex has to come
    // before this call.
    mPreview = std::make_unique<FilterPreview>(
        image, mEffectIndex, [this] { QTimer::singleShot(0, this, &TFrmScale::RunPendingPreview); },
        std::move(worker));
}

const Bitmap& TFrmScale::savedBitmap() const {
    // A function-local static gives the returned reference an object to refer to while no preview
    // exists.
    static const Bitmap kNone;
    return mPreview ? mPreview->savedBitmap() : kNone;
}

Bitmap TFrmScale::takeSavedBitmap() {
    return mPreview ? mPreview->takeSavedBitmap() : Bitmap();
}

bool TFrmScale::previewPending() const {
    return mPreview && mPreview->pending();
}

bool TFrmScale::previewComputingNewest() const {
    return mPreview && mPreview->computingNewest();
}

// A failed effect leaves the picture as the saved copy: ApplyEffect copies it first.
template <class Step>
void TFrmScale::guarded(Step step) {
    if (mPreview) RunCommand([&] { step(*mPreview); });
}

void TFrmScale::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; only the first one centres the dialog and starts the preview
    // at the slider's current value.
    if (mShown) return;
    mShown = true;
    CentreOnScreen(this);
    guarded([&](FilterPreview& preview) { preview.shown(mTrackBar->value()); });
}

void TFrmScale::TrackBar1Change(int position) {
    mLblValue->setText(QString::number(position));
    // The label starts 24 pixels wide; adjustSize lets it grow to fit a three-digit value such as
    // 100.
    mLblValue->adjustSize();
    guarded([&](FilterPreview& preview) {
        preview.positionChanged(position, mChkPreview->isChecked());
    });
}

void TFrmScale::RunPendingPreview() {
    guarded([](FilterPreview& preview) { preview.runPending(); });
}

void TFrmScale::SliderHeld(bool held) {
    guarded([&](FilterPreview& preview) { preview.setDragging(held); });
}

void TFrmScale::ChkPreviewClick(bool checked) {
    guarded([&](FilterPreview& preview) { preview.previewToggled(checked, mTrackBar->value()); });
}

void TFrmScale::BtnApplyClick() {
    // The dialog closes as accepted even when no preview exists, since guarded then does nothing.
    guarded([&](FilterPreview& preview) { preview.accept(mTrackBar->value()); });
    accept();
}

}  // namespace papyra::editor
