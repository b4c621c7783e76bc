#pragma once

#include "common/services/MessagePresenter.h"
#include "hubmain/EntryFileCommands.h"

class QWidget;

namespace papyra {

class LibraryManagerHost;

// The main window's rename box and destination folder chooser; the chooser's
// boxes go through the window's host like every other box of the window.
class WindowFileDialogs final : public EntryFileDialogs, private MessagePresenter {
  public:
    WindowFileDialogs(LibraryManagerHost& host, QWidget* owner) : mHost(host), mOwner(owner) {}

    std::string askNewName(const std::string& defaultAnswer) override;
    std::optional<std::string> chooseDestinationFolder() override;

  private:
    int showMessage(int code, const std::string& argument) override;

    LibraryManagerHost& mHost;
    QWidget* mOwner;
};

}  // namespace papyra
