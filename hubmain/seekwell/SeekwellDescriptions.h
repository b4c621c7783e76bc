#pragma once

namespace papyra {

// Caption and text that the search window's description box shows for one
// band of its filter area.
struct OptionDescription {
    const char* caption;
    const char* text;
};

// The description for a mouse position on the window's own surface (client
// pixels), or nullptr outside the bands, where the box keeps what it shows.
const OptionDescription* DescriptionAt(int x, int y);

inline constexpr const char* kDescriptionIntro =
    "Move your cursor to an option. Here displays the description of the option.";

}  // namespace papyra
