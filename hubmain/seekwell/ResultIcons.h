#pragma once

#include <QIcon>
#include <array>

namespace papyra {

// The six pictures of the result list, by icon number: unreadable, bitmap and
// JPEG, each without and with the in-library mark (odd numbers).
std::array<QIcon, 6> MakeResultIcons();

}  // namespace papyra
