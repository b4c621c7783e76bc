#pragma once

namespace papyra {

// SIGTERM, SIGINT and SIGHUP turned into a readable pipe: the handler only
// writes a byte, so an event loop or a blocking wait notices the request by
// watching the pipe and the program runs its orderly exit instead of dying.

// Installs the handlers and makes the pipe; later calls do nothing. Call it
// before anything else in main() so that no early signal kills the program.
void CatchTerminationSignals();

// The pipe's reading end, -1 while the signals are not caught. Readable while
// a termination request waits to be handled.
int TerminationSignalFd();

// Whether a termination request waits; does not consume it.
bool TerminationPending();

// A caught signal also requests cancellation (platform/Cancellation.h), so a
// picture being decoded is given up; consuming the request clears it.

// Consumes every waiting request; true when there was one.
bool TakeTerminationRequest();

}  // namespace papyra
