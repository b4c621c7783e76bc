#pragma once

#include <QImage>
#include <QWidget>

#include "effects/TProEffectImage.h"

namespace papyra::editor {

// The effect image as a control: owns the picture and its effects, and shows
// the picture centred, shrunk proportionally when it does not fit. Every
// change of the picture repaints it.
class EffectImageView : public QWidget {
  public:
    explicit EffectImageView(QWidget* parent = nullptr);

    TProEffectImage& image() { return mImage; }
    const TProEffectImage& image() const { return mImage; }
    // Where the picture is drawn in the control.
    QRect pictureRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The picture as an image to draw: the pixels themselves for a 24- or
    // 32-bit picture, else a converted copy made once per change.
    QImage displayImage();

    TProEffectImage mImage;
    QImage mConverted;
    bool mConvertedStale = true;
};

}  // namespace papyra::editor
