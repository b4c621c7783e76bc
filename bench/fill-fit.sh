#!/usr/bin/env bash
# Side by side on a private 1920x1080 Xvfb: the zoomed and fitted manners of
# `papyra wallpaper set` against the same manners of nitrogen, feh, hsetroot
# and xwallpaper, on one 1600x1200 (4:3) JPEG, whole process, runs
# interleaved, median wall time of each.
#   bench/fill-fit.sh [BUILD_DIR] [RUNS]
# The other setters are installed here when missing; they serve only this
# comparison and are not dependencies of the suite.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
papyra_bin="$build/bin/papyra"
[ -x "$papyra_bin" ] || { echo "no $papyra_bin: build first" >&2; exit 1; }

missing=()
for tool in nitrogen feh hsetroot xwallpaper; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 20 -u "$fd" display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
mkdir -p "$HOME"

cp "$papyra_bin" "$work/papyra"
# A photograph-like 4:3 picture: smooth colour fields with fine noise.
python3 - "$work/photo.bmp" <<'EOF'
import math, random, struct, sys
w, h = 1600, 1200
random.seed(7)
row_size = w * 3
base = bytearray(row_size)
for x in range(w):
    base[3 * x] = int(128 + 100 * math.cos(x / 260.0))
    base[3 * x + 2] = int(128 + 100 * math.sin(x / 170.0))
low_bits = bytes(i & 0x1F for i in range(256))
with open(sys.argv[1], "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 54 + row_size * h, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, row_size * h, 2835, 2835, 0, 0))
    for y in range(h):
        row = bytearray(base)
        row[1::3] = bytes([int(128 + 100 * math.sin(y / 110.0))]) * w
        noise = random.randbytes(row_size).translate(low_bits)
        f.write((int.from_bytes(row, "little") ^ int.from_bytes(noise, "little"))
                .to_bytes(row_size, "little"))
EOF
"$work/papyra" convert "$work/photo.bmp" "$work/photo.jpg"
picture="$work/photo.jpg"

time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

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
declare -A times
for ((i = 0; i < runs; i++)); do
  for entry in "${setters[@]}"; do
    name=${entry%%|*}
    read -r -a command <<<"${entry#*|}"
    times[$name]+="$(time_ms "${command[@]}" "$picture") "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs, 1600x1200 JPEG on a 1920x1080x24 Xvfb, median wall time"
for manner in zoom fit; do
  base=$(echo "${times[papyra-$manner]}" | median)
  for tool in papyra nitrogen feh hsetroot xwallpaper; do
    m=$(echo "${times[$tool-$manner]}" | median)
    awk -v n="$tool-$manner" -v m="$m" -v b="$base" \
      'BEGIN { printf "%-16s %5d ms   papyra / %s = %.2f\n", n, m, n, b / m }'
  done
done
