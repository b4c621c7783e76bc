#pragma once

class QMenu;
class QMenuBar;

namespace papyra {

// The suite's flat menu look: Tahoma 8 pt in the menu-text colour on the
// button face, a 24-pixel icon column, the item under the mouse filled and
// framed in the highlight colour, disabled items in the inactive-caption
// colour; system colours, no gradient. With a shadow the menu's right and
// bottom edges are drawn as a dark band. Applies to the menu and its submenus.
void ApplyFlatMenuLook(QMenu* menu, bool shadow = false);

// The flat menu bar: Tahoma 8 pt on the button face with a line along its
// bottom edge; the item under the mouse on a pale fill (RGB 247, 246, 238)
// framed in the highlight colour.
void ApplyFlatMenuBarLook(QMenuBar* bar);

}  // namespace papyra
