/*
 * Classifies image files by the extension of the name after the last slash, compared without
 * regard to case.
 */
#include "platform/ImageKind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace papyra {

std::string_view ExtensionOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A dot in a directory name does not count: "a.d/file" gives "", and "x.tar.JPG" gives ".JPG",
    // which ImageKindOf then treats as JPEG.
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

ImageKind ImageKindOf(std::string_view path) {
    std::string ext(ExtensionOf(path));
    // Going through unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".bmp") return kImageBitmap;
    if (ext == ".jpg" || ext == ".jpeg") return kImageJpeg;
    return kImageNone;
}

}  // namespace papyra
