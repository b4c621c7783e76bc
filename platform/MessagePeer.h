#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace papyra {

// The sending side of the message windows (see MessageWindow).

// A window whose program is stopped or stuck, with its queue of waiting
// connections full, is busy: it is found, but messages to it give up at once
// (nothing, false) rather than freeze the sender.

// True when a window with exactly this title runs. A socket left behind by a
// crashed program does not count.
bool FindMessageWindow(const std::string& title);

// Sends a message and waits, without a time-out, until the window's handler
// has returned; gives its result. Nothing when no such window runs, it is
// busy, the connection broke before the answer came, or a termination signal
// arrived meanwhile (left for the program's event loop to handle).
std::optional<std::int64_t> SendWindowMessage(const std::string& title, std::uint32_t message,
                                              std::int64_t wParam = 0, std::int64_t lParam = 0);

// Hands the message over and returns at once; false when no such window runs.
bool PostWindowMessage(const std::string& title, std::uint32_t message, std::int64_t wParam = 0,
                       std::int64_t lParam = 0);

// Sends the message to every running window of the suite (this program's own
// included), one after the other, each synchronously; stops when a
// termination signal arrives.
void BroadcastSuiteMessage(std::uint32_t message, std::int64_t wParam = 0, std::int64_t lParam = 0);

}  // namespace papyra
