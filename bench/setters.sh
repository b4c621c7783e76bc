#!/usr/bin/env bash
# Side by side on private Xvfb servers: `papyra wallpaper set` against
# `hsetroot -center` and `feh --bg-center` on the same 1920x1080 JPEG, whole
# process, runs interleaved, median wall time of each. Two rounds: one
# 1920x1080 screen, then a 3840x1080 screen split into two RandR monitors of
# 1920x1080 (`xrandr --setmonitor`), where every setter puts a copy on each.
#   bench/setters.sh [BUILD_DIR] [RUNS]
# hsetroot and feh are installed here when missing; they serve only this
# comparison and are not dependencies of the suite.
set -euo pipefail
# shellcheck source=bench/setters-lib.sh
source "$(dirname "$0")/setters-lib.sh"
begin_comparison "${1:-}" "${2:-21}"
install_missing hsetroot feh xrandr
prepare_setter_run 1920 1080

names=(papyra hsetroot feh)

# One round on a screen of $1, with the RandR monitors of the further
# arguments ("NAME WxH+X+Y"; none: the server's one monitor).
round() {
  local screen=$1 title=$2
  shift 2
  start_xvfb "$screen"
  local first=screen spec
  for spec in "$@"; do
    local name=${spec%% *} geometry=${spec#* }
    local w=${geometry%%x*} rest=${geometry#*x}
    local h=${rest%%+*} offset=${rest#*+}
    xrandr --setmonitor "$name" "$w/$((w / 4))x$h/$((h / 4))+$offset" "$first" >/dev/null
    first=none
  done
  time_setters "papyra|$work/papyra wallpaper set --manner 0" "hsetroot|hsetroot -center" \
    "feh|feh --no-fehbg --bg-center"
  local n
  echo "runs: $runs, 1920x1080 JPEG, $title, median wall time"
  for n in "${names[@]}"; do
    printf '%-9s %5s ms\n' "$n" "${med[$n]}"
  done
  awk -v p="${med[papyra]}" -v h="${med[hsetroot]}" -v f="${med[feh]}" \
    'BEGIN { printf "papyra / hsetroot = %.2f, papyra / feh = %.2f\n", p / h, p / f }'
  stop_xvfb
}

round 1920x1080 "one 1920x1080 monitor"
echo
round 3840x1080 "two 1920x1080 monitors side by side (3840x1080 screen)" \
  "L 1920x1080+0+0" "R 1920x1080+1920+0"
