#!/usr/bin/env bash
# Installs the desktops' own programs the "desktop" tests run: xfdesktop with
# xfconf, caja, pcmanfm-qt and plasmashell, under openbox, each with a private
# D-Bus session.
set -euo pipefail
packages=(
  xvfb openbox dbus-daemon libglib2.0-bin dconf-gsettings-backend dconf-cli
  xfdesktop4 xfconf caja mate-desktop-common pcmanfm-qt plasma-workspace plasma-desktop
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
