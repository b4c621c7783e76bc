#pragma once

#include <QDialog>
#include <memory>

#include "pixtool/RgbPreview.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace papyra::editor {

// The RGB dialog: offsets for the red, green and blue channels, previewed on
// the picture. AttachImage saves the copy of the picture; then show it modally.
class TFrmRGB : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmRGB(QWidget* parent = nullptr);
    ~TFrmRGB() override;

    void AttachImage(TProEffectImage& image);
    const Bitmap& savedBitmap() const;
    Bitmap takeSavedBitmap();

    QSlider* trackBar(int channel) const { return mTrackBars[channel]; }  // 0 red, 1 green, 2 blue
    QLabel* valueLabel(int channel) const { return mValueLabels[channel]; }
    QCheckBox* previewBox() const { return mChkPreview; }
    QPushButton* undoButton() const { return mBtnUndo; }

  protected:
    void showEvent(QShowEvent* event) override;

  private slots:
    void ChangeRGB();
    void ChkPreviewClick(bool checked);
    void BtnUndoClick();
    void BtnApplyClick();

  private:
    RgbOffsets offsets() const;
    template <class Step>
    void guarded(Step step);

    QSlider* mTrackBars[3] = {};
    QLabel* mValueLabels[3] = {};
    QCheckBox* mChkPreview = nullptr;
    QPushButton* mBtnUndo = nullptr;
    QPushButton* mBtnApply = nullptr;
    QPushButton* mBitBtn2 = nullptr;
    std::unique_ptr<RgbPreview> mPreview;
};

}  // namespace papyra::editor
