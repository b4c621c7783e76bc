#!/usr/bin/env bash
# The suite in a Wayland session with no X11 display: weston's headless
# backend, a private D-Bus session bus, GNOME's settings through dconf, and
# the real xdg-desktop-portal with the Plasma backend (the one of Debian 12
# that implements GlobalShortcuts) and kglobalaccel behind it.
# Usage: wayland-session.sh PROGRAM_FOLDER (holding hubmain, traytool, pixtool,
# papyra) [PORTAL_REBIND_CHECK].
set -euo pipefail
bin=$(realpath "$1")
here=$(dirname "$(realpath "$0")")

for tool in weston dbus-run-session gsettings gdbus /usr/libexec/xdg-desktop-portal; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
weston_pid=
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  # Services of the ended bus may still write their last files for a moment.
  for _ in 1 2 3 4 5; do
    rm -rf "$work" 2>/dev/null && break
    sleep 0.5
  done
  return 0
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A session of its own: home, settings, runtime folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=papyra-wayland-$$
unset DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS

weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; echo "weston did not start" >&2; exit 1; }

# A portable copy of the suite: its files stay in the copy.
mkdir "$work/suite"
for item in "$bin"/*; do
  case $(basename "$item") in test_* | bench_*) ;; *) cp -a "$item" "$work/suite/" ;; esac
done
export PAPYRA_SUITE=$work/suite PAPYRA_WORK=$work
export PAPYRA_REBIND_CHECK=${2:+$(realpath "$2")}

# The services the bus starts write to its output; they may outlive it for a
# moment, so they write to a file, not to the caller's pipe.
status=0
dbus-run-session -- bash "$here/in-session.sh" >"$work/session.log" 2>&1 || status=$?
grep -v -E "^dbus-daemon|^Ignoring invalid max threads|kglobalacceld: Could not find" "$work/session.log"
exit "$status"
