#!/usr/bin/env bash
# Configures and builds Papyra in build/ (extra arguments go to CMake).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PAPYRA_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${PAPYRA_BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build" -j "$(nproc)"
