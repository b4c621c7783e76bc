#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
# A hung test fails after five minutes instead of stalling the run. The tests
# with the desktops' own programs (label "desktop") need those installed:
# .ci/run installs them and runs that label on its own.
ctest --test-dir "${PAPYRA_BUILD_DIR:-build}" --output-on-failure --timeout 300 -j "$(nproc)" \
  -LE '^desktop$'
