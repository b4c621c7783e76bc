/*
 * Splits independent items into contiguous bands, runs bands 1 and up on new threads and band 0 on
 * the calling thread, and rethrows a band's exception only after every thread has joined. Each
 * band calls the work in pieces of 16 items and checks the stop request before each piece, so a
 * stop ends a band within one piece.
 */
#include "effects/RowBands.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "effects/EffectStop.h"

namespace papyra::effects {

namespace {

// Below this much work per band a thread costs more than it saves.
constexpr std::int64_t kMinCostPerBand = 200'000;
constexpr int kMostBands = 16;
// Items per piece of a band, between looks at the stop request.
constexpr int kPieceItems = 16;

void RunInPieces(int first, int end, const std::atomic<bool>* stop,
                 const std::function<void(int, int)>& work) {
    // Example: first 0 and end 40 give the pieces [0,16), [16,32) and [32,40).
    for (int at = first; at < end; at += kPieceItems) {
        ThrowIfStopped(stop);
        work(at, std::min(end, at + kPieceItems));
    }
}

}  // namespace

void ForEachBand(int count, std::int64_t cost, const std::function<void(int, int)>& work) {
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The band count is the least of processors, 16, items and cost in 200,000-unit steps. With 8
    // processors, 1000 items and cost 500,000 it is 2; with 0 items it is 0, and the single-band
    // path then does nothing.
    const int bands = static_cast<int>(std::min<std::int64_t>(
        {processors, kMostBands, count, std::max<std::int64_t>(1, cost / kMinCostPerBand)}));
    // The stop flag is read once on the calling thread and passed to every band, including those
    // on other threads.
    const std::atomic<bool>* stop = CurrentEffectStop();
    if (bands <= 1) {
        RunInPieces(0, count, stop, work);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
    auto runBand = [&](int band) {
        // The bounds use 64-bit products so large counts cannot overflow; 10 items over 3 bands
        // give [0,3), [3,6) and [6,10).
        const int first = static_cast<int>(static_cast<std::int64_t>(count) * band / bands);
        const int end = static_cast<int>(static_cast<std::int64_t>(count) * (band + 1) / bands);
        try {
            RunInPieces(first, end, stop, work);
        } catch (...) {
            failures[static_cast<std::size_t>(band)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(bands - 1));
    try {
        // If creating a thread throws system_error, the threads already started keep their bands,
        // and the remaining bands run here before band 0.
        for (int band = 1; band < bands; ++band) threads.emplace_back(runBand, band);
    } catch (const std::system_error&) {
        // No thread to be had: the bands not started run here.
        for (int band = static_cast<int>(threads.size()) + 1; band < bands; ++band) runBand(band);
    }
    runBand(0);
    // Every thread is joined before returning or rethrowing, since runBand refers to this frame's
    // locals.
    for (std::thread& thread : threads) thread.join();
    // Failures are checked in band order, so the lowest-numbered band's exception is the one
    // rethrown.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace papyra::effects
