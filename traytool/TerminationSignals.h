#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace papyra {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop, so that a
// program ended by its session or by kill runs its normal exit.
class TerminationSignals {
  public:
    // One instance per program; needs a QCoreApplication.
    explicit TerminationSignals(std::function<void()> terminate);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  private:
    std::function<void()> mTerminate;
    std::unique_ptr<QSocketNotifier> mNotifier;
};

}  // namespace papyra
