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
build=$(cd "${1:-build}" && pwd)
runs=${2:-21}
papyra_bin="$build/bin/papyra"
[ -x "$papyra_bin" ] || { echo "no $papyra_bin: build first" >&2; exit 1; }

missing=()
for tool in hsetroot feh xrandr; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  packages=("${missing[@]/xrandr/x11-xserver-utils}")
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi

work=$(mktemp -d)
xvfb=""
stop_xvfb() { [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }; xvfb=""; }
trap 'stop_xvfb; rm -rf "$work"' EXIT
# Starts a private Xvfb of the size given and points DISPLAY at it.
start_xvfb() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "$1x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 20 -u "$fd" display || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display"
}
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
mkdir -p "$HOME"

# A portable papyra: its data files land beside it, in the work folder.
cp "$papyra_bin" "$work/papyra"
# A photograph-like picture: smooth colour fields with fine noise, as a
# 24-bit BMP, then a quality-90 JPEG through papyra itself.
python3 - "$work/photo.bmp" <<'EOF'
import math, random, struct, sys
w, h = 1920, 1080
random.seed(7)
row_size = w * 3
# Blue and red vary across, green down the picture; noise in the low bits.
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

# Milliseconds of one run of the command.
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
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
  declare -A times=()
  local i n
  for ((i = 0; i < runs; i++)); do
    times[papyra]+="$(time_ms "$work/papyra" wallpaper set "$picture" --manner 0) "
    times[hsetroot]+="$(time_ms hsetroot -center "$picture") "
    times[feh]+="$(time_ms feh --no-fehbg --bg-center "$picture") "
  done
  declare -A med=()
  for n in "${names[@]}"; do med[$n]=$(echo "${times[$n]}" | median); done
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
