#pragma once

#include <QRect>
#include <QStyledItemDelegate>

namespace papyra {

// Where a cell of a report list draws its icon and text: a small margin, the
// icon, a small gap, then the text, so that an 8.3-style file name fits the
// 80-pixel Filename column beside its icon (the style's own cell layout keeps
// about 26 pixels before the text).
struct CompactCellLayout {
    static constexpr int kMargin = 1;
    static constexpr int kIconSize = 12;
    static constexpr int kGap = 2;

    QRect icon;  // empty without an icon
    QRect text;

    static CompactCellLayout Of(const QRect& cell, bool hasIcon);
};

// Draws the cells of a report list with CompactCellLayout: the style's
// background and selection, the icon, and the text cut with an ellipsis where
// it does not fit.
class CompactItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace papyra
