#!/usr/bin/env bash
# Installs the desktops' own programs the "desktop" tests run: xfdesktop with
# xfconf, caja, pcmanfm-qt and plasmashell, under openbox, each with a private
# D-Bus session.
set -euo pipefail
exec "$(dirname "$0")/../../scripts/install-deps.sh" \
  xvfb openbox dbus-daemon libglib2.0-bin dconf-gsettings-backend dconf-cli \
  xfdesktop4 xfconf caja mate-desktop-common pcmanfm-qt plasma-workspace plasma-desktop
