# Shared by the setter comparisons (setters.sh, fill-fit.sh): sourced, not run.

# Sets papyra_bin from the build folder (default build), runs (default $2),
# and work, a temporary folder removed at exit with the Xvfb of the run.
begin_comparison() {
  local build
  build=$(cd "${1:-build}" && pwd)
  runs=$2
  papyra_bin="$build/bin/papyra"
  [ -x "$papyra_bin" ] || { echo "no $papyra_bin: build first" >&2; exit 1; }
  work=$(mktemp -d)
  trap 'stop_xvfb; rm -rf "$work"' EXIT
}

# Installs the named programs' packages when a program is missing; they serve
# only the comparisons and are not dependencies of the suite.
install_missing() {
  local missing=() tool
  for tool in "$@"; do command -v "$tool" >/dev/null || missing+=("$tool"); done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]/xrandr/x11-xserver-utils}"
}

xvfb=""
stop_xvfb() { [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }; xvfb=""; }
# Starts a private Xvfb of the size given (WxH) and points DISPLAY at it.
start_xvfb() {
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "$1x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 20 -u "$fd" display || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$display"
}

# A private home, a portable papyra in the work folder (its data files land
# beside it), and $picture: a photograph-like WIDTHxHEIGHT picture, smooth
# colour fields with fine noise, written as a 24-bit BMP, then a quality-90
# JPEG through papyra itself.
prepare_setter_run() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
  unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
  mkdir -p "$HOME"
  cp "$papyra_bin" "$work/papyra"
  python3 - "$work/photo.bmp" "$1" "$2" <<'EOF'
import math, random, struct, sys
w, h = int(sys.argv[2]), int(sys.argv[3])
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
}

# Milliseconds of one run of the command.
time_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Runs each setter ("name|command words"; the picture is appended) once a
# round for `runs` rounds, interleaved, and sets med[name] to its median.
declare -A med
time_setters() {
  declare -A times=()
  local i entry name
  local -a command
  for ((i = 0; i < runs; i++)); do
    for entry in "$@"; do
      name=${entry%%|*}
      read -r -a command <<<"${entry#*|}"
      times[$name]+="$(time_ms "${command[@]}" "$picture") "
    done
  done
  med=()
  for entry in "$@"; do
    name=${entry%%|*}
    med[$name]=$(echo "${times[$name]}" | median)
  done
}
