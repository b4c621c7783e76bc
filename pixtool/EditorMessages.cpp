#include "pixtool/EditorMessages.h"

namespace papyra::editor {

std::optional<CatalogueMessage> EditorMessageOf(int code, const std::string& arg) {
    switch (code) {
        case 0:
            return CatalogueMessage{"Error", "Unknow pixelformat -- unable to rotate the image."};
        case 2:
            return CatalogueMessage{"Error", "It is an invalid Bitmap file."};
        case 3:
            return CatalogueMessage{"Error", "It is an invalid JPEG file."};
        case 4:
            return CatalogueMessage{"Error", "Unable to save the image to file:\r" + arg};
        case 5:
            return CatalogueMessage{"Warning",
                                    "You are going to save your image.\r"
                                    "This action is irreversible and the change is permanent.\r"
                                    "Are you sure you want to continue?",
                                    MessageIcon::Warning, MessageButtons::YesNo, kIdNo};
        default:
            return std::nullopt;
    }
}

}  // namespace papyra::editor
