#pragma once

#include <functional>

#include "platform/Bitmap.h"

namespace papyra {

// A rectangle in picture pixels: left, top, right, bottom (right and bottom
// exclusive).
struct EffectRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const EffectRect&, const EffectRect&) = default;
};

// The effect image: one picture and the 21 effects that rewrite its pixels.
// It holds no widget; the editor's image control wraps it and repaints from
// the change handler. After every effect the picture is a 24-bit bitmap of
// the same size. An effect that raises leaves the picture as it was.
class TProEffectImage {
  public:
    TProEffectImage() = default;
    explicit TProEffectImage(Bitmap picture) : mPicture(std::move(picture)) {}

    Bitmap& picture() { return mPicture; }
    const Bitmap& picture() const { return mPicture; }
    // Replaces the picture and reports the change.
    void setPicture(Bitmap picture);
    // Called after every change of the picture made through this object.
    void setChangeHandler(std::function<void()> handler) { mOnChange = std::move(handler); }
    void notifyChanged() const;

    void Effect_Invert();
    void Effect_AddColorNoise(int amount);
    void Effect_AddMonoNoise(int amount);
    void Effect_AntiAlias();
    void Effect_Contrast(int amount);
    void Effect_FishEye(int amount);
    void Effect_GrayScale();
    void Effect_Lightness(int amount);
    void Effect_Darkness(int amount);
    void Effect_Saturation(int amount);
    void Effect_SplitBlur(int amount);
    void Effect_GaussianBlur(int amount);
    void Effect_Mosaic(int size);
    void Effect_Twist(int amount);
    void Effect_Splitlight(int amount);
    void Effect_Tile(int amount);
    void Effect_SpotLight(int amount, EffectRect rect);
    void Effect_Trace(int intensity);
    void Effect_Emboss();
    void Effect_Solorize(int threshold);
    void Effect_Posterize(int level);

  private:
    // The 24-bit picture to change in place. A picture of another format is
    // converted first (the working copy); a 24-bit one is changed directly,
    // which gives the same result as copying it and assigning the copy back.
    Bitmap& workingPicture();
    void finish();

    Bitmap mPicture;
    std::function<void()> mOnChange;
};

}  // namespace papyra
