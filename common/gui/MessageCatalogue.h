#pragma once

#include <optional>
#include <string>

#include "common/MessageCodes.h"
#include "common/services/MessagePresenter.h"

namespace papyra {

// The box of `code` with `arg` filled in where the code uses it; nothing for a
// code outside the catalogue.
std::optional<CatalogueMessage> CatalogueMessageOf(int code, const std::string& arg = {});

// Help pages, relative to HelpFolder(): topic 1 "index.htm", 2 "about/license.htm",
// 4 "settings/general.htm", 5 "task/search.htm", 6 "task/cust.htm",
// 7 "settings/hotkeys.htm", 8 "task/library.htm"; any other topic the default page.
std::string HelpPageOf(int topic);
// SharedDataFolder() + "help/".
std::string HelpFolder();

// Address of web page 0 (home), 1 (feedback) or 2 (support), set when building;
// empty for any other page.
std::string WebPageAddress(int page);

}  // namespace papyra
