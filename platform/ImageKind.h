#pragma once

#include <string_view>

namespace papyra {

// Image kind by extension alone: 0 none, 1 Windows bitmap, 2 JPEG. Also the
// icon number of a library entry.
enum ImageKind : int { kImageNone = 0, kImageBitmap = 1, kImageJpeg = 2 };

// Extension of the file-name part ("." included, empty without a dot).
std::string_view ExtensionOf(std::string_view path);
ImageKind ImageKindOf(std::string_view path);

}  // namespace papyra
