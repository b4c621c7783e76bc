#pragma once

#include <QTableView>
#include <functional>
#include <optional>

namespace papyra::hub {

// The report-style library list: whole-row multi-selection, no in-place
// editing, and reordering by dragging the selected rows onto another row. The
// window decides which drops are accepted and what a drop does.
class LibraryListView : public QTableView {
    Q_OBJECT

  public:
    using DropTest = std::function<bool(std::optional<std::size_t> row)>;
    using DropAction = std::function<void(std::size_t row)>;

    explicit LibraryListView(QWidget* parent = nullptr);

    void setDropRule(DropTest test, DropAction action);

  signals:
    // A key pressed in the list, before the list's own handling.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers, bool* handled);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    std::optional<std::size_t> rowAt(const QPoint& position) const;
    bool ownDrag(const QDropEvent* event) const;

    DropTest mDropTest;
    DropAction mDropAction;
};

}  // namespace papyra::hub
