/*
 * Builds style sheets for menus and the menu bar from the application palette as it is at the
 * moment of the call. A later palette change therefore reaches a menu only if the function is run
 * on it again.
 */
#include "common/gui/FlatMenuLook.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>

namespace papyra {

void ApplyFlatMenuLook(QMenu* menu, bool shadow) {
    const QPalette palette = QApplication::palette();
    const QString face = palette.color(QPalette::Button).name();
    const QString text = palette.color(QPalette::ButtonText).name();
    const QString highlight = palette.color(QPalette::Highlight).name();
    const QString highlightText = palette.color(QPalette::HighlightedText).name();
    const QString frame = palette.color(QPalette::Dark).name();
    // The system's greyed text colour plays the inactive caption.
    const QString inactive = palette.color(QPalette::Disabled, QPalette::ButtonText).name();
    // Without a shadow, %7 is filled with an empty string, and the right and bottom edges keep the
    // plain 1-pixel frame.
    const QString edges = shadow ? QStringLiteral(
                                       "border-right: 3px solid %1; border-bottom: 3px "
                                       "solid %1;")
                                       .arg(palette.color(QPalette::Shadow).name())
                                 : QString();
    // The placeholders take the arguments in order: %1 text, %2 face, %3 frame (also the separator
    // line), %4 highlight, %5 highlighted text, %6 inactive and %7 edges. Every item carries a
    // transparent 1-pixel border, so the framed selected item keeps its size and its text does not
    // shift.
    menu->setStyleSheet(
        QStringLiteral("QMenu { font-family: Tahoma; font-size: 8pt; color: %1;"
                       " background-color: %2; border: 1px solid %3; padding: 1px; %7 }"
                       "QMenu::item { padding: 3px 18px 3px 6px; border: 1px solid transparent; }"
                       "QMenu::item:selected { background-color: %4; color: %5;"
                       " border: 1px solid %4; }"
                       "QMenu::item:disabled { color: %6; }"
                       "QMenu::icon { position: absolute; left: 4px; width: 16px; height: 16px; }"
                       "QMenu::separator { height: 1px; background: %3; margin: 2px 2px 2px 28px; }"
                       "QMenu::right-arrow { right: 4px; }")
            .arg(text, face, frame, highlight, highlightText, inactive, edges));
}

void ApplyFlatMenuBarLook(QMenuBar* bar) {
    const QPalette palette = QApplication::palette();
    // Unlike the menu, the selected item here is filled with a fixed colour instead of a palette
    // one, while its frame still follows the highlight colour.
    bar->setStyleSheet(
        QStringLiteral("QMenuBar { font-family: Tahoma; font-size: 8pt; background-color: %1;"
                       " border-bottom: 1px solid %2; }"
                       "QMenuBar::item { color: %3; padding: 3px 7px; margin: 1px 0px;"
                       " background: transparent; border: 1px solid transparent; }"
                       "QMenuBar::item:selected, QMenuBar::item:pressed {"
                       " background-color: rgb(247, 246, 238); border: 1px solid %4; }")
            .arg(palette.color(QPalette::Button).name(), palette.color(QPalette::Dark).name(),
                 palette.color(QPalette::ButtonText).name(),
                 palette.color(QPalette::Highlight).name()));
}

}  // namespace papyra
