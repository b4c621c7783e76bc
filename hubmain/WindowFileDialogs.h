#pragma once

#include <functional>

#include "common/services/MessagePresenter.h"
#include "hubmain/EntryFileCommands.h"

class QDialog;
class QWidget;

namespace papyra::hub {

// The main window's rename box and destination folder chooser, each run by
// the window's dialog runner; the chooser shows its boxes with `messages`
// like every other box of the window.
class WindowFileDialogs final : public EntryFileDialogs {
  public:
    using DialogRunner = std::function<int(QDialog&)>;
    WindowFileDialogs(MessagePresenter& messages, QWidget* owner, DialogRunner run)
        : mMessages(messages), mOwner(owner), mRun(std::move(run)) {}

    std::string askNewName(const std::string& defaultAnswer) override;
    std::optional<std::string> chooseDestinationFolder() override;

  private:
    MessagePresenter& mMessages;
    QWidget* mOwner;
    DialogRunner mRun;
};

}  // namespace papyra::hub
