#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
PKGS=(build-essential cmake pkg-config
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      nlohmann-json3-dev libspdlog-dev libfmt-dev libglm-dev
      libglib2.0-dev dbus-daemon  # desktop notifications over D-Bus; the bus for their test
      libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
      xvfb xauth
      xdg-utils  # xdg-open: web addresses and the share sheet's folder
      desktop-file-utils appstream  # the install check's validators
      python3)  # writes the level map's scene (tools/mapgen), checked by a test
missing=()
for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
