#pragma once

#include <optional>
#include <string>

#include "common/gui/MessageCatalogue.h"

namespace papyra::editor {

// The editor's own numbered boxes: 0 rotation failed, 2 bad bitmap, 3 bad
// JPEG, 4 save failed (`arg` is the path), 5 the warning before Save (Yes/No,
// No the default). Nothing for any other code.
std::optional<CatalogueMessage> EditorMessageOf(int code, const std::string& arg = {});

}  // namespace papyra::editor
