#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Brisal needs.
# Safe to run again: apt skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 mesa-utils
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core xvfb xauth
  sqlite3
)

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: installing packages needs root; run this script as root or install sudo." >&2
  echo "setup: packages needed: ${PACKAGES[*]}" >&2
  exit 1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
