#pragma once

#include <QDialog>
#include <memory>

#include "pixtool/CropSelection.h"

class QPushButton;
class QSpinBox;

namespace papyra::editor {

// The crop dialog: the corners of a rectangle, shown on the picture as a
// focus frame; Crop keeps that part of the picture, Cancel removes the frame.
class TFrmRegion : public QDialog {
    Q_OBJECT

  public:
    explicit TFrmRegion(QWidget* parent = nullptr);
    ~TFrmRegion() override;

    // `frameUnit`: the focus frame's thickness (see InvertFocusFrame).
    void AttachImage(TProEffectImage& image, int frameUnit = 1);

    QSpinBox* spinX0() const { return mSpinX0; }
    QSpinBox* spinY0() const { return mSpinY0; }
    QSpinBox* spinX1() const { return mSpinX1; }
    QSpinBox* spinY1() const { return mSpinY1; }
    QPushButton* cropButton() const { return mBtnCrop; }

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private slots:
    void DrawRect();
    void BtnCropClick();

  private:
    QSpinBox* mSpinX0 = nullptr;
    QSpinBox* mSpinY0 = nullptr;
    QSpinBox* mSpinX1 = nullptr;
    QSpinBox* mSpinY1 = nullptr;
    QPushButton* mBtnCrop = nullptr;
    QPushButton* mBitBtn2 = nullptr;
    std::unique_ptr<CropSelection> mSelection;
};

}  // namespace papyra::editor
