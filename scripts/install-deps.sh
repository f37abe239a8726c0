#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev zlib1g-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev ca-certificates
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth
  librsvg2-bin
  clang libclang-rt-dev
  clang-tidy python3-pyflakes
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
