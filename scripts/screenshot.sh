#!/usr/bin/env bash
# Takes the screenshot of hubmain that the AppStream metadata shows: a copy of
# the built programs with a small library of sample and test pictures, one
# entry selected, under a private Xvfb. Needs xdotool, xwd and ImageMagick.
# Usage: scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
output=$(realpath "${2:-data/screenshots/hubmain.png}")
work=${TMPDIR:-/tmp}/papyra-screenshot
rm -rf "$work"
mkdir -p "$work/app" "$work/Pictures" "$work/home"
cp "$build/bin/hubmain" "$build/bin/Tips.cfg" "$work/app/"
cp "$build"/bin/wallpapers/*.jpg "$work/Pictures/"
cp tests/data/jpeg/baseline_420_320x240.jpg "$work/Pictures/Photo.jpg"
cp tests/data/bmpsuite/g/rgb24.bmp "$work/Pictures/Bars.bmp"
cp tests/data/bmpsuite/g/pal8.bmp "$work/Pictures/Tint.bmp"
cp tests/data/bmpsuite/g/rgb16.bmp "$work/Pictures/Hues.bmp"

# The library lists what a search of the folder finds, in the .wlf format:
# full path, dimensions, colours, inscription and display manner.
"$build/bin/papyra" search "$work/Pictures" 2>/dev/null |
  awk -F'\t' '{ printf "#FN#%s%s#FN##DM#%s#DM##CL#%s#CL##IN#Auto#IN##DP#Auto#DP#\r\n", $6, $2, $3, $5 }' \
    >"$work/app/libfile.wlf"
"$build/bin/papyra" library sort "$work/app/libfile.wlf" 0 >/dev/null
"$build/bin/papyra" settings set "$work/app/Data.cfg" ShowTipsOnStartup=0 \
  LaunchTrayAgentOnStartup=0 >/dev/null

shoot() {
  HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data \
    QT_QPA_PLATFORM=xcb "$work/app/hubmain" >"$work/hubmain.log" 2>&1 &
  local program=$! window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Papyra 1.1 Hubwise$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { cat "$work/hubmain.log" >&2; kill "$program"; return 1; }
  sleep 1
  # The first row (a sample wallpaper) selected shows its preview.
  xdotool mousemove --window "$window" 60 218 click 1
  sleep 1
  xwd -silent -id "$window" | /usr/bin/convert xwd:- "$output"
  kill "$program"
  wait "$program" || true
}
export -f shoot
export work output
PAPYRA_XVFB_SCREEN=${PAPYRA_XVFB_SCREEN:-1280x800x24} tests/x11/with-xvfb.sh bash -c shoot
echo "$output"
