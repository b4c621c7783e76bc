#!/usr/bin/env bash
# Side by side on a private 1920x1080 Xvfb: the zoomed and fitted manners of
# `papyra wallpaper set` against the same manners of nitrogen, feh, hsetroot
# and xwallpaper, on one 1600x1200 (4:3) JPEG, whole process, runs
# interleaved, median wall time of each.
#   bench/fill-fit.sh [BUILD_DIR] [RUNS]
# The other setters are installed here when missing; they serve only this
# comparison and are not dependencies of the suite.
set -euo pipefail
# shellcheck source=bench/setters-lib.sh
source "$(dirname "$0")/setters-lib.sh"
begin_comparison "${1:-}" "${2:-15}"
install_missing nitrogen feh hsetroot xwallpaper
start_xvfb 1920x1080
prepare_setter_run 1600 1200

# name, then the command's words; the picture is appended.
setters=(
  "papyra-zoom|$work/papyra wallpaper set --manner zoom"
  "nitrogen-zoom|nitrogen --set-zoom-fill"
  "feh-zoom|feh --no-fehbg --bg-fill"
  "hsetroot-zoom|hsetroot -cover"
  "xwallpaper-zoom|xwallpaper --zoom"
  "papyra-fit|$work/papyra wallpaper set --manner fit"
  "nitrogen-fit|nitrogen --set-zoom"
  "feh-fit|feh --no-fehbg --bg-max"
  "hsetroot-fit|hsetroot -extend"
  "xwallpaper-fit|xwallpaper --maximize"
)
time_setters "${setters[@]}"

echo "runs: $runs, 1600x1200 JPEG on a 1920x1080x24 Xvfb, median wall time"
for manner in zoom fit; do
  base=${med[papyra-$manner]}
  for tool in papyra nitrogen feh hsetroot xwallpaper; do
    m=${med[$tool-$manner]}
    awk -v n="$tool-$manner" -v m="$m" -v b="$base" \
      'BEGIN { printf "%-16s %5d ms   papyra / %s = %.2f\n", n, m, n, b / m }'
  done
done
