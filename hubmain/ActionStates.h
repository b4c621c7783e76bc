#pragma once

#include <cstddef>
#include <string_view>

namespace papyra {

// Whether the main window's action `name` (its object name) is enabled with n
// rows of which s are selected. Actions the enabling table does not name are
// always enabled.
bool ActionEnabled(std::string_view name, std::size_t n, std::size_t s);

}  // namespace papyra
