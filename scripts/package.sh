#!/usr/bin/env bash
# Builds the Debian package of Papyra in build-package/ (installed to /usr).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PAPYRA_PACKAGE_DIR:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DPAPYRA_BENCH=OFF "$@"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/papyra_*.deb
