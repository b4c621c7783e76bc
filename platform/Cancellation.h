#pragma once

namespace papyra {

// A request to abandon long work at once, set from a signal handler when the
// program is asked to end: a picture being decoded is given up (the decoders
// poll the request between rows and scans), so the orderly exit runs without
// waiting for it. Setting and reading are async-signal-safe.
void RequestCancellation() noexcept;
void ClearCancellation() noexcept;
bool CancellationRequested() noexcept;

// Throws PapyraError when a cancellation is requested.
void ThrowIfCancelled();

}  // namespace papyra
