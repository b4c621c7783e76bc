#include "platform/TerminationSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "platform/Cancellation.h"

namespace papyra {

namespace {

int gPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    // Long work in progress (decoding a picture) gives up at once, so that the
    // event loop gets to the request.
    RequestCancellation();
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: losing this byte loses nothing.
    [[maybe_unused]] const ssize_t ignored = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void CatchTerminationSignals() {
    if (gPipe[0] >= 0) return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    gPipe[1] = ends[1];
    gPipe[0] = ends[0];
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
        sigaddset(&signals, signal);
    }
    // A starter may have blocked them; a request that waits is handled now.
    ::sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

int TerminationSignalFd() {
    return gPipe[0];
}

bool TerminationPending() {
    if (gPipe[0] < 0) return false;
    pollfd watch{gPipe[0], POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN) != 0;
}

bool TakeTerminationRequest() {
    if (gPipe[0] < 0) return false;
    bool any = false;
    char bytes[16];
    ssize_t got;
    while ((got = ::read(gPipe[0], bytes, sizeof(bytes))) > 0 || (got < 0 && errno == EINTR))
        any = any || got > 0;
    ClearCancellation();
    return any;
}

}  // namespace papyra
