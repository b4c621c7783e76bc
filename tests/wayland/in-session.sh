#!/usr/bin/env bash
# The checks of wayland-session.sh, run on its private session bus.
set -uo pipefail
suite=$PAPYRA_SUITE
here=$(dirname "$(realpath "$0")")
work=$PAPYRA_WORK
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Waits up to ${PATIENCE:-10} seconds for a command to succeed.
eventually() {
  for _ in $(seq $((${PATIENCE:-10} * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  pids=()
}
# Services the bus started (the portal's backend, kglobalaccel, dconf) do not
# all end with the bus: every other client of this private bus is ended.
stop_bus_services() {
  local name pid
  for name in $(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames 2>/dev/null | grep -o "':[0-9.]*'" | tr -d "'"); do
    pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
      grep -o "[0-9][0-9]*" | tail -n 1)
    [ -n "$pid" ] && [ "$pid" != "$$" ] && kill "$pid" 2>/dev/null
  done
  return 0
}
trap 'stop_all; stop_bus_services' EXIT

export GSETTINGS_BACKEND=dconf

# The portal, before any program asks the bus to start one. Its backend is
# Plasma's, which runs without a display of its own and offers global
# shortcuts only on a Plasma desktop; the portal picks it for that desktop.
# The programs are told of GNOME, whose settings hold the wallpaper.
dbus-update-activation-environment QT_QPA_PLATFORM=offscreen XDG_CURRENT_DESKTOP=KDE
XDG_CURRENT_DESKTOP=KDE /usr/libexec/xdg-desktop-portal >"$work/portal.log" 2>&1 &
pids+=($!)
gdbus wait --session --timeout 20 org.freedesktop.portal.Desktop || fail "no portal on the bus"

# 1. Each program starts as a Wayland client: with no X11 display and no
# platform forced, it talks the Wayland protocol (WAYLAND_DEBUG shows it).
for program in hubmain pixtool traytool; do
  if [ "$program" == traytool ]; then
    # No hotkeys yet: kglobalaccel keeps an ended agent's keys taken.
    "$suite/papyra" settings set "$suite/Data.cfg" ChangerMode=0 HotkeyChange=0 HotkeyHideIcons=0 HotkeyPrevious=0 \
      >/dev/null || fail "settings set"
  fi
  WAYLAND_DEBUG=client "$suite/$program" >"$work/$program.out" 2>"$work/$program.err" &
  pid=$!
  if ! eventually grep -q "wl_compositor" "$work/$program.err"; then
    fail "$program did not connect as a Wayland client: $(grep -v '^\[' "$work/$program.err" | head -5)"
  fi
  kill -0 "$pid" 2>/dev/null || fail "$program ended at once: $(grep -v '^\[' "$work/$program.err" | head -5)"
  if [ "$program" != traytool ] && ! eventually grep -q "xdg_toplevel" "$work/$program.err"; then
    fail "$program showed no window on the compositor"
  fi
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
[ -f "$suite/Data.cfg" ] || fail "hubmain seeded no Data.cfg"

# 2. The desktop's own setting does the work in a Wayland session: GNOME
# through GSettings with the dconf backend.
out=$(XDG_CURRENT_DESKTOP=GNOME "$suite/papyra" wallpaper set "$suite/wallpapers/Dawn.jpg" \
  --manner 2 --verbose 2>"$work/set.err")
status=$?
[ "$status" -eq 0 ] || fail "wallpaper set: exit status $status ($(cat "$work/set.err"))"
expected="registry values: done
X11 root window: not applicable: a Wayland session shows no X11 root window
desktop setting: done"
[ "$out" == "$expected" ] || fail "wallpaper set --verbose printed
$out"
uri=$(gsettings get org.gnome.desktop.background picture-uri)
[ "$uri" == "'file://$suite/wallpaper-1.bmp'" ] || fail "picture-uri is $uri"
options=$(gsettings get org.gnome.desktop.background picture-options)
[ "$options" == "'stretched'" ] || fail "picture-options is $options"
grep -q "^Wallpaper=$suite/wallpaper.bmp" "$XDG_CONFIG_HOME/papyra/registry.ini" ||
  fail "registry.ini lacks the wallpaper: $(cat "$XDG_CONFIG_HOME/papyra/registry.ini")"

# 3. Hotkeys through the portal (started above).

# No change at start: the only change is the one the hotkey asks for.
# The default hotkeys, Alt+C, Alt+H and Alt+B.
"$suite/papyra" settings set "$suite/Data.cfg" ChangerMode=0 HotkeyChange=32835 \
  HotkeyHideIcons=32840 HotkeyPrevious=32834 >/dev/null || fail "settings set"
# A panel's tray: a stand-in StatusNotifierWatcher with a host.
/usr/bin/python3 "$here/sni-watcher.py" "$work/tray-items" >"$work/watcher.log" 2>&1 &
pids+=($!)
gdbus wait --session --timeout 10 org.kde.StatusNotifierWatcher || fail "no tray watcher: $(cat "$work/watcher.log")"
XDG_CURRENT_DESKTOP=GNOME "$suite/traytool" >"$work/agent.out" 2>"$work/agent.err" &
agent=$!
pids+=($agent)

# The component kglobalaccel keeps for this agent's session (named by the
# agent's session token, which holds its process id), once it holds the
# agent's shortcuts. Agents that ended leave theirs behind.
agent_component() {
  local paths path
  paths=$(gdbus call --session --dest org.kde.kglobalaccel --object-path /kglobalaccel \
    --method org.kde.KGlobalAccel.allComponents 2>/dev/null |
    grep -o "/component/papyra_${agent}_[0-9]*") || return 1
  for path in $paths; do
    if gdbus call --session --dest org.kde.kglobalaccel --object-path "$path" \
      --method org.kde.kglobalaccel.Component.shortcutNames 2>/dev/null |
      grep -q "'change-wallpaper'"; then
      component=$path
      return 0
    fi
  done
  return 1
}
component=
# The portal starts its backend and kglobalaccel on first use: a while.
if PATIENCE=40 eventually agent_component; then
  gdbus call --session --dest org.kde.kglobalaccel --object-path "$component" \
    --method org.kde.kglobalaccel.Component.shortcutNames >"$work/names" 2>&1
  for name in hide-show-icons previous-wallpaper; do
    grep -q "'$name'" "$work/names" || fail "the $name hotkey was not bound: $(cat "$work/names")"
  done
  before=$(gsettings get org.gnome.desktop.background picture-uri)
  # What the desktop does when the user presses the bound keys.
  gdbus call --session --dest org.kde.kglobalaccel --object-path "$component" \
    --method org.kde.kglobalaccel.Component.invokeShortcut change-wallpaper >/dev/null ||
    fail "invokeShortcut"
  changed() { [ "$(gsettings get org.gnome.desktop.background picture-uri)" != "$before" ]; }
  eventually changed || fail "the Activated signal changed no wallpaper (traytool: $(cat "$work/agent.err"))"
  after=$(gsettings get org.gnome.desktop.background picture-uri)
  [[ "$after" == "'file://$suite/wallpaper-"*".bmp'" ]] || fail "picture-uri after the hotkey is $after"
else
  fail "the agent bound no hotkeys through the portal (traytool: $(cat "$work/agent.err"); running: $(kill -0 "$agent" 2>/dev/null && echo yes || echo no); portal: $(grep -i -E "papyra_${agent}|error|warning" "$work/portal.log" | tail -8))"
fi
# 4. The tray icon: a StatusNotifierItem registered with the watcher, with
# the agent's tooltip and its menu.
if eventually test -s "$work/tray-items"; then
  item=$(head -n 1 "$work/tray-items")
  tooltip=$(gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip 2>&1)
  [[ "$tooltip" == *"Papyra 1.1 Flickset"* ]] || fail "the tray item's tooltip is $tooltip"
  menu=$(gdbus call --session --dest "$item" --object-path /StatusNotifierItem \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu 2>&1)
  menu=$(grep -o "'/[^']*'" <<<"$menu" | tr -d "'")
  layout=$(gdbus call --session --dest "$item" --object-path "$menu" \
    --method com.canonical.dbusmenu.GetLayout 0 -- -1 "@as []" 2>&1)
  # dbusmenu writes the accelerator marks "&" as "_".
  labels=$(grep -o "'label': <'[^']*'>" <<<"$layout")
  for caption in "Change _wallpaper" "Wallpaper = _none" "Hide/Show desktop _icons" "E_xit"; do
    [[ "$labels" == *"'$caption'"* ]] || fail "the tray menu lacks $caption: $labels"
  done
  # GNOME without its desktop-icons extension has no icons to hide: the item
  # is disabled and says why.
  icons=$(grep -o "{[^{}]*'label': <'Hide/Show desktop _icons'>[^{}]*}" <<<"$layout")
  [[ "$icons" == *"'enabled': <false>"* ]] || fail "the icons item is not disabled: ${icons:0:200}"
else
  fail "the agent registered no tray item"
fi
grep -q "hotkeys are not available" "$work/agent.err" && fail "the agent reported missing hotkeys"

stop_all

# 5. A changed hotkey is bound anew in a new portal session.
if [ -n "${PAPYRA_REBIND_CHECK:-}" ]; then
  "$PAPYRA_REBIND_CHECK" || fail "rebinding through the portal"
fi
[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
