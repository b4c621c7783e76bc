#pragma once

#include <functional>

#include "common/services/MessagePresenter.h"
#include "hubmain/EntryFileCommands.h"

class QDialog;
class QWidget;

namespace papyra {

class LibraryManagerHost;

// The main window's rename box and destination folder chooser, each run by
// the window's dialog runner; the chooser's boxes go through the window's host
// like every other box of the window.
class WindowFileDialogs final : public EntryFileDialogs, private MessagePresenter {
  public:
    using DialogRunner = std::function<int(QDialog&)>;
    WindowFileDialogs(LibraryManagerHost& host, QWidget* owner, DialogRunner run)
        : mHost(host), mOwner(owner), mRun(std::move(run)) {}

    std::string askNewName(const std::string& defaultAnswer) override;
    std::optional<std::string> chooseDestinationFolder() override;

  private:
    int showMessage(int code, const std::string& argument) override;

    LibraryManagerHost& mHost;
    QWidget* mOwner;
    DialogRunner mRun;
};

}  // namespace papyra
