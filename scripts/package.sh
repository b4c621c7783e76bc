#!/usr/bin/env bash
# Builds the Debian package of Papyra in build-package/ (installed to /usr)
# with Debian's hardening flags, and checks it with lintian where installed.
# Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${PAPYRA_PACKAGE_DIR:-build-package}
# The compiler and linker flags a Debian build uses (fortified functions,
# stack protector, read-only relocations, immediate binding).
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DPAPYRA_BENCH=OFF -DPAPYRA_TESTS=OFF "-DCMAKE_C_FLAGS=$(flags CFLAGS) $(flags CPPFLAGS)" \
  "-DCMAKE_CXX_FLAGS=$(flags CXXFLAGS) $(flags CPPFLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" "$@"
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/papyra_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/papyra_*.deb)
status=0
tests/install/lint-package.sh "$deb" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || { echo "lintian found faults in $deb" >&2; exit 1; }
echo "$deb"
