#!/usr/bin/env bash
# Installs every Debian package Tolvane needs to build, test and run.
# Idempotent: when everything is already there it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev
  libzip-dev zipcmp zipmerge ziptool zlib1g-dev
  libcairo2-dev libmp3lame-dev libmpg123-dev libpng-dev libfreetype-dev libimagequant-dev
  fonts-ipafont-gothic fonts-quicksand
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 openssl xvfb xdotool
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
