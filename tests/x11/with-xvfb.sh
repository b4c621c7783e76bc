#!/usr/bin/env bash
# Runs a command against a private Xvfb server of its own, then stops the server.
# PAPYRA_XVFB_SCREEN sets the screen (default 1024x768x24). The server never
# resets: by default it would each time its last client leaves (a short tool
# such as xprop), and a program connecting during the reset is turned away.
set -u
if ! command -v Xvfb >/dev/null; then echo "Xvfb is not installed" >&2; exit 1; fi
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "${PAPYRA_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset -ac >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 -u "$fd" display || { kill "$xvfb"; echo "Xvfb did not start" >&2; exit 1; }
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
export DISPLAY=":$display"
unset WAYLAND_DISPLAY
"$@"
