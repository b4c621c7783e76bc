/*
 * Fits a picture into a client area, shrinking it with its aspect ratio kept only when it
 * overflows, then centres it; any non-positive size gives an empty rectangle.
 */
#include "effects/PictureLayout.h"

namespace papyra {

EffectRect PictureDisplayRect(int pictureWidth, int pictureHeight, int clientWidth,
                              int clientHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return {};
    int width = pictureWidth;
    int height = pictureHeight;
    if (pictureWidth > clientWidth || pictureHeight > clientHeight) {
        const double q = static_cast<double>(pictureWidth) / pictureHeight;
        if (pictureWidth > pictureHeight) {
            width = clientWidth;
            height = static_cast<int>(clientWidth / q);
            // Fitting to the width can still overflow the height: 400 by 300 in 200 by 100 first
            // gives height 150, so height becomes 100 and width 133.
            if (height > clientHeight) {
                height = clientHeight;
                width = static_cast<int>(q * clientHeight);
            }
        } else {
            height = clientHeight;
            width = static_cast<int>(q * clientHeight);
            if (width > clientWidth) {
                width = clientWidth;
                height = static_cast<int>(clientWidth / q);
            }
        }
    }
    const int left = (clientWidth - width) / 2;
    const int top = (clientHeight - height) / 2;
    return {left, top, left + width, top + height};
}

}  // namespace papyra
