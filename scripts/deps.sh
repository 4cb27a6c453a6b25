#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing QuorixLink need, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-svg-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libzip-dev libminizip-dev libfreetype-dev
  qtkeychain-qt6-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2 clang libclang-rt-14-dev lld socat
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
