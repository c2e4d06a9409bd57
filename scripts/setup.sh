#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Brisal needs.
# Safe to run again: apt skips what is already there.
set -euo pipefail

# Each line says what needs it. The fonts ship in assets/Fonts, so no font package is needed.
PACKAGES=(
  build-essential cmake ninja-build pkg-config           # the build
  libsdl2-dev libsdl2-mixer-dev                          # window, input, sound
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0    # OpenGL ES, also offscreen on llvmpipe
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev libfmt-dev
  libcpp-httplib-dev libssl-dev                          # online services (world clock, analytics)
  libgtest-dev libgmock-dev libbenchmark-dev             # tests and benchmarks
  clang libclang-rt-14-dev                               # the fuzz preset (scripts/fuzz.sh)
  clang-format                                           # scripts/check_format.sh (version 14)
  xvfb xauth time                                        # scripts/startup_figures.sh (xvfb-run, /usr/bin/time)
  sqlite3                                                # scripts/replay_check.sh (a save with coins)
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
