#!/usr/bin/env bash
# Installs the Debian packages Lectoria needs to build, run and test (the window tests run on an
# X server of their own, with a D-Bus session and the accessibility bus); skips what is there.
set -euo pipefail
packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev pkg-config
          libbenchmark-dev clang clang-format libclang-rt-14-dev desktop-file-utils
          xvfb dbus-daemon dbus-bin at-spi2-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
