#include "hubmain/LibraryListView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

namespace papyra::hub {

namespace {

// The drag carries no data: rows only move within this list.
constexpr const char* kRowsMimeType = "application/x-papyra-library-rows";

}  // namespace

LibraryListView::LibraryListView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void LibraryListView::setDropRule(DropTest test, DropAction action) {
    mDropTest = std::move(test);
    mDropAction = std::move(action);
}

void LibraryListView::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    emit keyPressed(event->key(), event->modifiers(), &handled);
    if (handled) {
        event->accept();
        return;
    }
    // Ctrl+Shift+A and its like must not reach the view's own select-all.
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        return;
    }
    // Ctrl+Home and Ctrl+End select like Home and End, as in a list view
    // (Ctrl alone would move the focus frame and leave the selection).
    const bool homeOrEnd = event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    if (homeOrEnd && (event->modifiers() & Qt::ControlModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ControlModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        QTableView::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTableView::keyPressEvent(event);
}

// Home and End go to the first and last row, not along the row's cells.
QModelIndex LibraryListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if ((action == MoveHome || action == MoveEnd) && rows > 0) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        return model()->index(action == MoveHome ? 0 : rows - 1, column, rootIndex());
    }
    return QTableView::moveCursor(action, modifiers);
}

void LibraryListView::startDrag(Qt::DropActions) {
    if (!selectionModel() || !selectionModel()->hasSelection()) return;
    auto* drag = new QDrag(this);
    auto* rows = new QMimeData;
    rows->setData(QString::fromLatin1(kRowsMimeType), {});
    drag->setMimeData(rows);
    // The rows move in dropEvent; nothing is removed here after the drag.
    drag->exec(Qt::MoveAction);
}

std::optional<std::size_t> LibraryListView::rowAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) return std::nullopt;
    return static_cast<std::size_t>(index.row());
}

bool LibraryListView::ownDrag(const QDropEvent* event) const {
    return event->source() == this &&
           event->mimeData()->hasFormat(QString::fromLatin1(kRowsMimeType));
}

void LibraryListView::dragEnterEvent(QDragEnterEvent* event) {
    if (ownDrag(event)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void LibraryListView::dragMoveEvent(QDragMoveEvent* event) {
    // The view's own handling scrolls the list when the pointer nears an edge.
    QTableView::dragMoveEvent(event);
    const bool accepted =
        ownDrag(event) && mDropTest && mDropTest(rowAt(event->position().toPoint()));
    if (accepted) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void LibraryListView::dropEvent(QDropEvent* event) {
    const std::optional<std::size_t> row = rowAt(event->position().toPoint());
    if (!ownDrag(event) || !mDropTest || !mDropTest(row)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (mDropAction) mDropAction(*row);
}

}  // namespace papyra::hub
