/*
 * Keeps one process-wide atomic flag that a signal handler raises and long-running code polls.
 * Relaxed ordering is enough because no other data travels with the flag.
 */
#include "platform/Cancellation.h"

#include <atomic>

#include "platform/Error.h"

namespace papyra {

namespace {

std::atomic<bool> gCancelled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");

}  // namespace

void RequestCancellation() noexcept {
    gCancelled.store(true, std::memory_order_relaxed);
}

void ClearCancellation() noexcept {
    gCancelled.store(false, std::memory_order_relaxed);
}

bool CancellationRequested() noexcept {
    return gCancelled.load(std::memory_order_relaxed);
}

void ThrowIfCancelled() {
    if (CancellationRequested()) throw PapyraError("Cancelled: the program is ending.");
}

}  // namespace papyra
