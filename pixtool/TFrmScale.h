#pragma once

#include <QDialog>
#include <memory>

#include "pixtool/FilterPreview.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace papyra::editor {

// The filter dialog: one effect with a strength from 1 to 100, previewed on
// the picture while the slider moves. Set EffectName, EffectIndex, then
// EffectBmp (which saves the copy of the picture), then show it modally.
class TFrmScale : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmScale(QWidget* parent = nullptr);
    ~TFrmScale() override;

    void setEffectName(const QString& name);
    void setEffectIndex(int index) { mEffectIndex = index; }
    void setEffectBmp(TProEffectImage& image);

    // The picture as it was when the dialog was bound (empty before).
    const Bitmap& savedBitmap() const;
    Bitmap takeSavedBitmap();

    QSlider* trackBar() const { return mTrackBar; }
    QCheckBox* previewBox() const { return mChkPreview; }
    QLabel* valueLabel() const { return mLblValue; }
    QLabel* infoLabel() const { return mLblInfo; }
    // Whether a preview is still waiting to be computed or being computed.
    bool previewPending() const;
    // Whether the newest position is being computed.
    bool previewComputingNewest() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private slots:
    void TrackBar1Change(int position);
    void ChkPreviewClick(bool checked);
    void BtnApplyClick();
    void RunPendingPreview();
    void SliderHeld(bool held);

  private:
    template <class Step>
    void guarded(Step step);

    QLabel* mLblValue = nullptr;
    QLabel* mLblInfo = nullptr;
    QSlider* mTrackBar = nullptr;
    QCheckBox* mChkPreview = nullptr;
    QPushButton* mBtnApply = nullptr;
    QPushButton* mBitBtn1 = nullptr;
    int mEffectIndex = -1;
    std::unique_ptr<FilterPreview> mPreview;
    bool mShown = false;
};

}  // namespace papyra::editor
