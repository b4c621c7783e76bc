#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>

#include "hubmain/HubActions.h"

class QAction;
class QMenuBar;
class QWidget;

namespace papyra::hub {

// The window's menu style: the shadow and the animation of its menus, shown as
// the checked items of the Style menu and kept in the settings.
class MenuStyle {
  public:
    using ActionOf = std::function<QAction*(HubAction)>;
    // The look covers the bar and every menu below the window.
    MenuStyle(QWidget& window, QMenuBar& bar, ActionOf action);

    // Takes the style the settings hold and checks its items.
    void restore(bool shadow, std::uint8_t animation);
    // The shadow item was toggled.
    void toggleShadow();
    // One of the animation items (Slide, Fade, Unfold, None) was chosen.
    void chooseAnimation(HubAction item);

    bool shadow() const { return mShadow; }
    std::uint8_t animation() const { return mAnimation; }

  private:
    void setAnimation(std::uint8_t style);
    void apply();

    QWidget& mWindow;
    QPointer<QMenuBar> mBar;
    ActionOf mAction;
    bool mShadow = false;
    std::uint8_t mAnimation = 0;
};

}  // namespace papyra::hub
