#pragma once

#include <QPixmap>
#include <QRect>
#include <string>

class QLabel;

namespace papyra {

// How a preview box fits its picture to its bounds (see PreviewSize).
struct PreviewFit {
    bool keepAspect = true;
    bool stretch = false;
};

// The picture of a preview box, shared by the windows that have one: `image`
// shows a picture file fitted into `bounds` (in its parent's coordinates),
// `placeholder` while there is none. The picture is kept as decoded, so that
// fitting it again never scales a scaled copy.
class PreviewPicture {
  public:
    PreviewPicture(QLabel* image, QLabel* placeholder, QRect bounds);

    // Decodes the file in memory (no file is written) and shows it fitted; a
    // file that does not decode shows the placeholder. Never raises.
    void show(const std::string& path, PreviewFit fit);
    // Fits the picture shown anew; nothing when none is shown.
    void fit(PreviewFit fit);
    void clear();

  private:
    QLabel* mImage;
    QLabel* mPlaceholder;
    QRect mBounds;
    QPixmap mPicture;
};

}  // namespace papyra
