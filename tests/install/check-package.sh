#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack and checks it with
# lintian (lint-package.sh). The tree's compiler flags are the developer's,
# not Debian's hardening flags that scripts/package.sh uses, so the hardening
# tags are left to that script's check.
# Usage: check-package.sh BUILD_DIR WORK_DIR
set -u
build=$1
work=$2
command -v lintian >/dev/null || { echo "lintian is not installed: package not checked"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$work"/papyra_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: cpack made no papyra package" >&2; exit 1; }
"$(dirname "$0")/lint-package.sh" "${debs[0]}" \
    --suppress-tags hardening-no-fortify-functions,hardening-no-relro,hardening-no-bindnow ||
    exit 1
rm -rf "$work"
echo "package checked"
