/*
 * Draws list cells in a tighter layout than the style's own. Of works out the icon and text
 * rectangles for a cell. paint lets the style draw only the background, selection and focus, then
 * draws the icon and the cut-down text itself inside those rectangles.
 */
#include "common/gui/CompactCells.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace papyra {

// Example: a cell at x 0 that is 80 wide and 16 high, with an icon, gives room from 1 to 78. The
// icon sits at (1, 2), since (16 - 12) / 2 = 2, and ends at column 12. The text then starts at 12
// + 1 + 2 = 15 and is 64 wide. Without an icon, icon stays empty and the text gets all the room.
CompactCellLayout CompactCellLayout::Of(const QRect& cell, bool hasIcon) {
    CompactCellLayout layout;
    QRect room = cell.adjusted(kMargin, 0, -kMargin, 0);
    if (hasIcon) {
        layout.icon =
            QRect(room.left(), room.top() + (room.height() - kIconSize) / 2, kIconSize, kIconSize);
        // right() is the last pixel inside the icon, so + 1 steps past it before the gap is added.
        room.setLeft(layout.icon.right() + 1 + kGap);
    }
    layout.text = room;
    return layout;
}

void CompactItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The style draws the background, the selection and the focus; we draw
    // the icon and the text in our own places.
    QStyleOptionViewItem background(cell);
    // Text, icon and their feature flags are removed so that the style paints no content of its
    // own under ours.
    background.text.clear();
    background.icon = QIcon();
    background.features &=
        ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool hasIcon = cell.features.testFlag(QStyleOptionViewItem::HasDecoration);
    const CompactCellLayout layout = CompactCellLayout::Of(cell.rect, hasIcon);
    const bool selected = cell.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        !cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
        : cell.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                    : QPalette::Inactive;
    painter->save();
    if (hasIcon) {
        const QIcon::Mode mode = !cell.state.testFlag(QStyle::State_Enabled) ? QIcon::Disabled
                                 : selected                                  ? QIcon::Selected
                                                                             : QIcon::Normal;
        cell.icon.paint(painter, layout.icon, Qt::AlignCenter, mode);
    }
    if (cell.features.testFlag(QStyleOptionViewItem::HasDisplay)) {
        painter->setFont(cell.font);
        painter->setPen(
            cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // Cut to the width of the text rectangle, so a long name ends in an ellipsis instead of
        // running past the column.
        const QString shown =
            cell.fontMetrics.elidedText(cell.text, Qt::ElideRight, layout.text.width());
        const Qt::Alignment alignment =
            QStyle::visualAlignment(cell.direction, cell.displayAlignment);
        // Only the horizontal part of the model's alignment is kept, mirrored for right-to-left by
        // visualAlignment; vertical centring and a single line are always forced.
        painter->drawText(layout.text,
                          static_cast<int>((alignment & Qt::AlignHorizontal_Mask) |
                                           Qt::AlignVCenter | Qt::TextSingleLine),
                          shown);
    }
    painter->restore();
}

}  // namespace papyra
