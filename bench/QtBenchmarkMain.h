#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace papyra::bench {

// The main of a benchmark program that needs a Qt application of type App.
// With `offscreen`, the offscreen platform is taken unless QT_QPA_PLATFORM
// names another.
template <typename App>
int RunBenchmarks(int argc, char** argv, bool offscreen) {
    if (offscreen && !std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    App app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

}  // namespace papyra::bench
