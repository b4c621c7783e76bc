#pragma once

class QMenu;

namespace papyra {

// The agent's flat menu look: Tahoma 8 pt in the menu-text colour on the
// button face, a 24-pixel icon column, the item under the mouse filled and
// framed in the highlight colour, disabled items in the inactive-caption
// colour; system colours, no gradient. Applies to the menu and its submenus.
void ApplyFlatMenuLook(QMenu* menu);

}  // namespace papyra
