#pragma once

#include <QLineEdit>
#include <cstdint>

namespace papyra::hub {

// Records one key combination as the 16-bit shortcut code of the settings and
// shows the key that code stands for, so the agent grabs what the box shows.
// Single keys without modifiers are taken too; Backspace alone clears the box,
// Tab, Escape and Enter alone keep their dialog meaning.
class HotkeyBox : public QLineEdit {
  public:
    explicit HotkeyBox(QWidget* parent = nullptr);

    std::uint16_t shortcut() const { return mShortcut; }
    void setShortcut(std::uint16_t shortcut);

    // The text the box shows for a code: "None" for 0.
    static QString TextOf(std::uint16_t shortcut);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    std::uint16_t mShortcut = 0;
};

}  // namespace papyra::hub
