#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/MessageNumbers.h"

namespace papyra {

// Messages to the windows of the other programs, found by title (see
// platform/MessagePeer.h for the real ones over local sockets).
class PeerMessenger {
  public:
    virtual ~PeerMessenger() = default;

    virtual bool findWindow(const std::string& title) = 0;
    // Waits until the window has handled the message; nothing when none runs.
    virtual std::optional<std::int64_t> sendMessage(const std::string& title, SuiteMessage message,
                                                    std::int64_t wParam, std::int64_t lParam) = 0;
};

}  // namespace papyra
