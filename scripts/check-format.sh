#!/usr/bin/env bash
# Fails when clang-format would change a tracked C or C++ file. One pinned
# version (Debian 12's clang-format-14) so that every machine agrees.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${PAPYRA_CLANG_FORMAT:-clang-format-14}
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h' | grep -v '^tests/data/bmpsuite/')
if ! "$formatter" --dry-run --Werror "${files[@]}"; then
  echo "clang-format: the files above are not formatted; run:" >&2
  echo "  $formatter -i \$(git ls-files '*.c' '*.cpp' '*.h')" >&2
  exit 1
fi
echo "format: ${#files[@]} files clean"
