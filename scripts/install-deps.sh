#!/usr/bin/env bash
# Installs the Debian 12 packages Papyra needs to build, run and test, or,
# given package names, those instead (tests/desktop/install.sh).
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev clang-format-14
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev libxkbcommon-dev
  libjpeg62-turbo-dev
  libxcb1-dev libxcb-randr0-dev libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-shm0-dev libxcb-res0-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsm-dev libice-dev
  xvfb xauth x11-utils x11-xserver-utils xdotool fonts-dejavu-core fonts-liberation2
  desktop-file-utils
  weston qt6-wayland dbus dbus-bin libglib2.0-bin dconf-gsettings-backend dconf-service
  gsettings-desktop-schemas xdg-desktop-portal xdg-desktop-portal-kde python3-dbus python3-gi
  xfconf mate-desktop-common cinnamon-desktop-data
  appstream dpkg-dev lintian
)
if [ $# -gt 0 ]; then packages=("$@"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
