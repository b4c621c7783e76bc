#!/usr/bin/env bash
# Installs what is missing, builds, and starts Papyra's library manager.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
if [ -x build/bin/hubmain ]; then
  exec build/bin/hubmain "$@"
fi
exec build/bin/papyra --help
