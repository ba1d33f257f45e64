#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: apt-get runs only when something is missing.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config
  libmozjs-102-dev
  libchipmunk-dev
  libprotobuf-dev protobuf-compiler
  rapidjson-dev uthash-dev zlib1g-dev
  libglew-dev libgl1-mesa-dev libglfw3-dev libx11-dev mesa-utils
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libwebsockets-dev libc-ares-dev libidn2-dev libexpat1-dev libpng-dev libjpeg-dev
  libfreetype-dev fonts-dejavu-core
  libopenal-dev libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick xdotool xclip
  python3
)
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Node.js (for the test servers) may come from elsewhere with its own npm.
if ! command -v npm >/dev/null 2>&1; then missing+=(nodejs npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" != "0" ]; then SUDO=sudo; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
