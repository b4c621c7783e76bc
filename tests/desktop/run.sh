#!/usr/bin/env bash
# The wallpaper with the desktops' own programs running: xfdesktop with
# xfconfd (XFCE), caja (MATE), pcmanfm-qt (LXQt) and plasmashell with
# software rendering (Plasma), each on a private Xvfb with a private D-Bus
# session and home, under openbox. In each:
# - every manner shows our picture as asked, read from the screen's pixels;
# - 20 changes leave the program running and the server's pixmap memory flat;
# - a clear succeeds, shows no picture and leaves no copy behind, and the next
#   change shows the picture in its manner again;
# - hiding the icons leaves none painted on the root; showing brings them back.
# Usage: run.sh PAPYRA DESKTOP_PROBE [xfce|mate|lxqt|kde ...]
set -u
PAPYRA=$(realpath "$1")
PROBE=$(realpath "$2")
shift 2
HERE=$(cd "$(dirname "$0")" && pwd)

# Services the private bus started (gvfs, the accessibility bus, the portal, a
# file manager) outlive it and would keep the test's output open: end every
# process whose runtime folder is this session's.
end_session_leftovers() {
  local runtime=$1 signal pids proc
  for signal in TERM KILL; do
    pids=()
    for proc in /proc/[0-9]*; do
      [ "${proc#/proc/}" = "$$" ] && continue
      grep -qzx "XDG_RUNTIME_DIR=$runtime" "$proc/environ" 2>/dev/null && pids+=("${proc#/proc/}")
    done
    [ ${#pids[@]} -eq 0 ] && return 0
    kill -s "$signal" "${pids[@]}" 2>/dev/null
    sleep 1
  done
}

if [ "${1:-}" != "--inside" ]; then
  status=0
  for desktop in "${@:-xfce mate lxqt kde}"; do
    for d in $desktop; do
      work=$(mktemp -d)
      exec {fd}<> <(:)
      Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset -ac >"$work/xvfb.log" 2>&1 &
      xvfb=$!
      if ! read -r -t 20 -u "$fd" display; then
        echo "FAIL $d: Xvfb did not start" >&2
        kill "$xvfb" 2>/dev/null
        status=1
        continue
      fi
      exec {fd}>&-
      # The bus and every program in it take the private home and folders.
      (
        export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
        export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
        export XDG_RUNTIME_DIR="$work/run" DISPLAY=":$display"
        unset WAYLAND_DISPLAY SESSION_MANAGER
        mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
        mkdir -m 700 -p "$XDG_RUNTIME_DIR"
        # A file on the desktop gives every desktop program an icon to draw.
        echo "notes" >"$HOME/Desktop/notes.txt"
        cd "$work" && timeout 240 dbus-run-session -- bash "$HERE/run.sh" "$PAPYRA" "$PROBE" --inside "$d"
      ) || status=1
      end_session_leftovers "$work/run"
      kill "$xvfb" 2>/dev/null
      wait "$xvfb" 2>/dev/null
      rm -rf "$work"
    done
  done
  [ "$status" -eq 0 ] && echo "all desktops passed"
  exit "$status"
fi

# Inside the private session: one desktop.
desktop=$2
failures=0
fail() {
  echo "FAIL $desktop: $*" >&2
  failures=$((failures + 1))
}

openbox >/dev/null 2>&1 &
case "$desktop" in
  xfce)
    export XDG_CURRENT_DESKTOP=XFCE
    program=(xfdesktop --disable-wm-check)
    ;;
  mate)
    export XDG_CURRENT_DESKTOP=MATE
    program=(caja -n --force-desktop)
    ;;
  lxqt)
    export XDG_CURRENT_DESKTOP=LXQt
    # A Qt desktop program: on the X server, whatever platform the tests chose.
    export QT_QPA_PLATFORM=xcb
    program=(pcmanfm-qt --desktop)
    # LXQt's own desktop settings: a stretched picture.
    mkdir -p "$XDG_CONFIG_HOME/pcmanfm-qt/default"
    printf '[Desktop]\nWallpaperMode=stretch\n' >"$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf"
    ;;
  kde)
    export XDG_CURRENT_DESKTOP=KDE QT_QUICK_BACKEND=software LIBGL_ALWAYS_SOFTWARE=1
    export QT_QPA_PLATFORM=xcb
    program=(plasmashell)
    ;;
  *)
    echo "unknown desktop $desktop" >&2
    exit 2
    ;;
esac
"${program[@]}" >"$PWD/desktop.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  "$PROBE" desktop-window >/dev/null && break
  sleep 0.2
done
"$PROBE" desktop-window >/dev/null || {
  fail "${program[0]} showed no desktop window"
  tail -n 20 desktop.log >&2
  exit 1
}
sleep 2

# A portable copy of the tool: its data folder is its own.
mkdir -p prog
cp "$PAPYRA" prog/papyra
tool() { prog/papyra "$@"; }

# The picture: 200 x 100, the left half red, the right half blue (a bottom-up
# 24-bit bitmap; rows of 600 bytes need no padding).
{
  printf 'BM'
  printf '\x96\xea\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
  printf '\x28\x00\x00\x00\xc8\x00\x00\x00\x64\x00\x00\x00\x01\x00\x18\x00'
  printf '\x00\x00\x00\x00\x60\xea\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
  printf '\x00\x00\x00\x00\x00\x00\x00\x00'
  for _ in $(seq 100); do
    printf '\x00\x00\xff%.0s' $(seq 100)
    printf '\xff\x00\x00%.0s' $(seq 100)
  done
} >picture.bmp

colour_at() {
  case $("$PROBE" pixel "$1" "$2") in
    [E-F]?[0-1]?[0-1]?) echo red ;;
    [0-1]?[0-1]?[E-F]?) echo blue ;;
    *) echo other ;;
  esac
}

# expect NAME X Y COLOUR...: within a few seconds the screen shows each colour
# at its place (the desktop draws after it read the setting).
expect() {
  local name=$1
  shift
  local args=("$@") seen ok
  for _ in $(seq 50); do
    ok=1
    seen=""
    for ((i = 0; i < ${#args[@]}; i += 3)); do
      local c
      c=$(colour_at "${args[i]}" "${args[i + 1]}")
      seen+=" ${args[i]},${args[i + 1]}=$c"
      [ "$c" == "${args[i + 2]}" ] || ok=0
    done
    [ "$ok" -eq 1 ] && return 0
    sleep 0.2
  done
  fail "$name: the screen shows$seen"
}

# Places that tell the manners apart on a 1024 x 768 screen, away from the
# icons at the top left: A (330,100), B (462,384) and C (720,600).
set_manner() {
  tool wallpaper set picture.bmp --manner "$1" 2>>tool.err || fail "set --manner $1: exit $?"
}
shows_manner() {
  case $1 in
    0) expect "centred" 330 100 other 462 384 red 720 600 other ;;
    1) expect "tiled" 330 100 blue 462 384 red 720 600 blue ;;
    2) expect "stretched" 330 100 red 462 384 red 720 600 blue ;;
  esac
}
alive() { kill -0 "$pid" 2>/dev/null || fail "${program[0]} has ended ($1)"; }

for manner in 0 1 2; do
  set_manner "$manner"
  shows_manner "$manner"
done
alive "after one change in each manner"

before=$("$PROBE" pixmap-bytes)
for change in $(seq 20); do
  set_manner $((change % 3))
  sleep 0.3
done
sleep 3
after=$("$PROBE" pixmap-bytes)
alive "after 20 changes"
# One screen of slack: a desktop may hold a picture in transit.
growth=$((after - before))
[ "$growth" -le $((1024 * 768 * 4)) ] ||
  fail "the server's pixmaps grew by $growth bytes over 20 changes"

tool wallpaper clear 2>>tool.err || fail "clear: exit $?"
expect "clear" 462 384 other 720 600 other
# No picture at all: a row across the middle is one colour (a desktop's own
# gradient runs from top to bottom), not Plasma's default picture, say.
plain() { "$PROBE" count-unlike "$("$PROBE" pixel 200 384)" 200 384 600 1; }
for _ in $(seq 25); do
  [ "$(plain)" -eq 0 ] && break
  sleep 0.2
done
[ "$(plain)" -eq 0 ] || fail "clear: a picture is still shown ($(plain) pixels unlike the colour)"
compgen -G "prog/wallpaper-*" >/dev/null && fail "a copy is left after the clear: $(ls prog)"
set_manner 2
shows_manner 2
alive "after a clear"

# Icons at the top left, on the stretched picture's red.
icons() { "$PROBE" count-unlike FF0000 0 0 200 300; }
[ "$(icons)" -gt 50 ] || fail "no icons drawn before hiding them"
[ "$("$PROBE" toggle-icons)" == "hidden" ] || fail "the desktop window was not hidden"
for _ in $(seq 25); do
  [ "$(icons)" -eq 0 ] && break
  sleep 0.2
done
[ "$(icons)" -eq 0 ] || fail "hidden icons are still painted ($(icons) pixels)"
[ "$("$PROBE" toggle-icons)" == "shown" ] || fail "the desktop window was not shown"
for _ in $(seq 25); do
  [ "$(icons)" -gt 50 ] && break
  sleep 0.2
done
[ "$(icons)" -gt 50 ] || fail "the icons did not come back"
alive "at the end"

if [ "$failures" -eq 0 ]; then
  echo "ok $desktop: every manner, 20 changes (pixmaps +$growth bytes), clear, icons"
else
  sed 's/^/  tool: /' tool.err >&2
  tail -n 20 desktop.log | sed 's/^/  desktop: /' >&2
fi
kill "$pid" 2>/dev/null
exit $((failures > 0))
