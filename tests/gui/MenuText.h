#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace papyra::test {

// A menu as text: captions, "-" for separators, sub-menus in brackets.
inline QString MenuText(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            items << "-";
        else if (action->menu())
            items << action->text() + "[" + MenuText(action->menu()) + "]";
        else
            items << action->text();
    }
    return items.join("|");
}

}  // namespace papyra::test
