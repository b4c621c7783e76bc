#pragma once

namespace papyra {

enum class DisplayModeResult { Changed, NoDisplay, Refused };

// Switches the primary RandR output (else the first connected one) to a mode of
// exactly width x height, keeping its position, rotation and outputs. NoDisplay:
// no X11 display or no screen information (nothing to report); Refused: no such
// mode, a server without RandR 1.3, or the server refused it; the display stays
// as it was.
DisplayModeResult SetX11DisplayMode(int width, int height);

}  // namespace papyra
