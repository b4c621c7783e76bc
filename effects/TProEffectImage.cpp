/*
 * Applies each effect by passing the picture to a kernel declared in EffectKernels.h and then
 * calling finish, which calls the change handler if one is set. Most effects convert the picture
 * to 24-bit in place through workingPicture and let the kernel rewrite it. FishEye and Twist
 * instead read a 24-bit source and write a new bitmap of the same size, which replaces the picture
 * only after the kernel returns. If a kernel throws, finish is not reached and the handler is not
 * called.
 */
#include "effects/TProEffectImage.h"

#include "effects/EffectKernels.h"

namespace papyra {

using namespace effects;

void TProEffectImage::setPicture(Bitmap picture) {
    mPicture = std::move(picture);
    // The handler runs after the new picture is stored, so it sees the new picture.
    notifyChanged();
}

void TProEffectImage::notifyChanged() const {
    if (mOnChange) mOnChange();
}

Bitmap& TProEffectImage::workingPicture() {
    // Effects that call this change the stored bitmap itself rather than a copy.
    mPicture.convertTo24();
    return mPicture;
}

void TProEffectImage::finish() {
    notifyChanged();
}

void TProEffectImage::Effect_Invert() {
    Invert(workingPicture());
    finish();
}

void TProEffectImage::Effect_AddColorNoise(int amount) {
    AddColorNoise(workingPicture(), amount);
    finish();
}

void TProEffectImage::Effect_AddMonoNoise(int amount) {
    AddMonoNoise(workingPicture(), amount);
    finish();
}

void TProEffectImage::Effect_AntiAlias() {
    AntiAlias(workingPicture());
    finish();
}

void TProEffectImage::Effect_Contrast(int amount) {
    ApplyChannelTable(workingPicture(), ContrastTable(amount));
    finish();
}

void TProEffectImage::Effect_FishEye(int amount) {
    // Read S, write D; the picture changes only when every pixel succeeded.
    const Bitmap converted =
        mPicture.format() == PixelFormat::Bpp24 ? Bitmap() : mPicture.toBgr24();
    const Bitmap& s = mPicture.format() == PixelFormat::Bpp24 ? mPicture : converted;
    Bitmap d(s.width(), s.height(), PixelFormat::Bpp24);
    FishEye(s, d, amount);
    // The source is never written, so until this move the picture is as it was.
    mPicture = std::move(d);
    finish();
}

void TProEffectImage::Effect_GrayScale() {
    GrayScale(workingPicture());
    finish();
}

void TProEffectImage::Effect_Lightness(int amount) {
    ApplyChannelTable(workingPicture(), LightnessTable(amount));
    finish();
}

void TProEffectImage::Effect_Darkness(int amount) {
    ApplyChannelTable(workingPicture(), DarknessTable(amount));
    finish();
}

void TProEffectImage::Effect_Saturation(int amount) {
    Saturation(workingPicture(), amount);
    finish();
}

void TProEffectImage::Effect_SplitBlur(int amount) {
    SplitBlur(workingPicture(), amount);
    finish();
}

void TProEffectImage::Effect_GaussianBlur(int amount) {
    Bitmap& s = workingPicture();
    // This makes amount + 1 passes of SplitBlur with 3: amount 0 gives one pass and 2 gives three.
    // A negative amount gives none, though the picture is still converted and the handler is still
    // called.
    for (std::int64_t pass = 0; pass <= amount; ++pass) SplitBlur(s, 3);
    finish();
}

void TProEffectImage::Effect_Mosaic(int size) {
    // A picture without rows raises before it is converted.
    Mosaic(mPicture.height() == 0 ? mPicture : workingPicture(), size);
    finish();
}

void TProEffectImage::Effect_Twist(int amount) {
    const Bitmap converted =
        mPicture.format() == PixelFormat::Bpp24 ? Bitmap() : mPicture.toBgr24();
    const Bitmap& s = mPicture.format() == PixelFormat::Bpp24 ? mPicture : converted;
    Bitmap d(s.width(), s.height(), PixelFormat::Bpp24);
    Twist(s, d, amount);
    mPicture = std::move(d);
    finish();
}

void TProEffectImage::Effect_Splitlight(int amount) {
    ApplyChannelTable(workingPicture(), SplitlightTable(amount));
    finish();
}

void TProEffectImage::Effect_Tile(int amount) {
    Tile(workingPicture(), amount);
    finish();
}

void TProEffectImage::Effect_SpotLight(int amount, EffectRect rect) {
    SpotLight(workingPicture(), amount, rect);
    finish();
}

void TProEffectImage::Effect_Trace(int intensity) {
    Trace(workingPicture(), intensity);
    finish();
}

void TProEffectImage::Effect_Emboss() {
    Emboss(workingPicture());
    finish();
}

void TProEffectImage::Effect_Solorize(int threshold) {
    Solorize(workingPicture(), threshold);
    finish();
}

void TProEffectImage::Effect_Posterize(int level) {
    const ChannelTable table = PosterizeTable(level);  // raises before any change
    ApplyChannelTable(workingPicture(), table);
    finish();
}

}  // namespace papyra
