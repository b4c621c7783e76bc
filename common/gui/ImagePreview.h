#pragma once

#include <string>

class QLabel;

namespace papyra {

// Shows the image in `picture`, decoded in memory (no file is written), or,
// when that fails, clears `picture` and shows `placeholder`. Never raises.
void ShowImagePreview(const std::string& imagePath, QLabel* picture, QLabel* placeholder);

}  // namespace papyra
