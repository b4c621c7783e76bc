/*
 * Uses the self-pipe pattern: the signal handler only writes one byte into a non-blocking pipe,
 * and a socket notifier on the read end later runs the terminate callback on the event loop,
 * outside signal context.
 */
#include "traytool/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace papyra {

namespace {

int gPipe[2] = {-1, -1};

// Saves and restores errno because the write may change it under the interrupted code.
void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> terminate)
    : mTerminate(std::move(terminate)) {
    // If the pipe cannot be made, no handlers are installed and the signals keep their default
    // effect.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    mNotifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        // Drains every queued byte, so several signals arriving together give one call.
        while (::read(gPipe[0], bytes, sizeof(bytes)) > 0) {
        }
        if (mTerminate) mTerminate();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    mNotifier.reset();
    if (gPipe[0] >= 0) {
        ::close(gPipe[0]);
        ::close(gPipe[1]);
        gPipe[0] = gPipe[1] = -1;
    }
}

}  // namespace papyra
