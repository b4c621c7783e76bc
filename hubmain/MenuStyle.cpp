/*
 * Keeps the menu shadow and animation style that the settings store, shows them as checked Style
 * menu items, and applies them to Qt's application-wide menu effects and to the flat look of the
 * bar and the window's menus. restore sets everything at start-up, and toggleShadow and
 * chooseAnimation follow the user's clicks.
 */
#include "hubmain/MenuStyle.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "common/gui/FlatMenuLook.h"

namespace papyra::hub {

namespace {

// Animation styles of the menu bar as the settings store them.
constexpr std::uint8_t kAnimationNone = 0, kAnimationDefault = 1, kAnimationUnfold = 2,
                       kAnimationSlide = 3, kAnimationFade = 4;

// The item of each stored style; the default style checks none.
std::optional<HubAction> ItemOf(std::uint8_t style) {
    // The default style (1) and any unknown value give no item, so restore leaves every animation
    // item unchecked.
    switch (style) {
        case kAnimationNone:
            return HubAction::None;
        case kAnimationUnfold:
            return HubAction::Unfold;
        case kAnimationSlide:
            return HubAction::Slide;
        case kAnimationFade:
            return HubAction::Fade;
        default:
            return std::nullopt;
    }
}

// Every item other than Slide, Fade and Unfold, including None, stores style 0.
std::uint8_t StyleOf(HubAction item) {
    switch (item) {
        case HubAction::Slide:
            return kAnimationSlide;
        case HubAction::Fade:
            return kAnimationFade;
        case HubAction::Unfold:
            return kAnimationUnfold;
        default:
            return kAnimationNone;
    }
}

}  // namespace

MenuStyle::MenuStyle(QWidget& window, QMenuBar& bar, ActionOf action)
    : mWindow(window), mBar(&bar), mAction(std::move(action)) {}

void MenuStyle::restore(bool shadow, std::uint8_t animation) {
    mShadow = shadow;
    mAction(HubAction::MenuShadow)->setChecked(mShadow);
    setAnimation(animation);
    const std::optional<HubAction> checked = ItemOf(animation);
    // Comparing with an empty optional matches no item, so exactly one item is checked, or none.
    for (HubAction item : MenuAnimationActions()) mAction(item)->setChecked(item == checked);
    apply();
}

void MenuStyle::toggleShadow() {
    // On a click, Qt has already flipped the check state, so the item is read rather than mShadow
    // being inverted.
    mShadow = mAction(HubAction::MenuShadow)->isChecked();
    apply();
}

void MenuStyle::chooseAnimation(HubAction item) {
    mAction(item)->setChecked(true);
    // No apply() is needed here: the animation is an application-wide effect, and the flat look
    // depends only on the shadow.
    setAnimation(StyleOf(item));
}

void MenuStyle::setAnimation(std::uint8_t style) {
    mAnimation = style;
    // Qt offers a roll (slide, unfold) and a fade for menus.
    const bool roll =
        style == kAnimationDefault || style == kAnimationSlide || style == kAnimationUnfold;
    // The default style, slide and unfold all map to the same Qt roll effect; fade and none turn
    // the roll off.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, roll);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, style == kAnimationFade);
}

void MenuStyle::apply() {
    // mBar is a QPointer and becomes null once the bar is destroyed; then only the menus are
    // styled.
    if (mBar) ApplyFlatMenuBarLook(mBar);
    // Only menus that exist now are found, so a menu created later keeps its own look until the
    // next apply.
    for (QMenu* menu : mWindow.findChildren<QMenu*>()) ApplyFlatMenuLook(menu, mShadow);
}

}  // namespace papyra::hub
