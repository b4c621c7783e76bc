#pragma once

#include <string>

#include "common/gui/MessageCatalogue.h"

namespace papyra {

// Shows the catalogue box of `code`, application-modal, and returns the button
// pressed: 1 OK, 6 Yes, 7 No; 0 (and nothing shown) for a code not in the catalogue.
int ShowMessageOf(int code, const std::string& arg = {});
// Shows one box, application-modal, and returns the button pressed as above.
int ShowCatalogueBox(const CatalogueMessage& message);

// Opens the help viewer at the page of `topic`.
void ShowHelpTopic(int topic);

}  // namespace papyra
