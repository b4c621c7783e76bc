#!/usr/bin/env bash
# Checks a built Debian package with lintian, which works offline: errors and
# warnings fail, notes are shown. Extra arguments go to lintian.
# Exits 77 (skipped) where lintian is not installed.
# Usage: lint-package.sh DEB [LINTIAN_ARGUMENTS...]
set -u
deb=$1
shift
if ! command -v lintian >/dev/null; then
    echo "lintian is not installed: $deb not checked"
    exit 77
fi
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$@" "$deb"
