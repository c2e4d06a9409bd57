#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Brisal needs.
# Safe to run again: apt skips what is already there.
#   scripts/setup.sh          the desktop game, its tests and the browser build and test
#   scripts/setup.sh --web    the same (kept so scripts/web.sh says what it needs)
# The browser build needs Debian's source packages too: the deb-src lines are enabled here.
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
  emscripten dpkg-dev                                    # the web build (scripts/web.sh; apt-get source)
  chromium                                               # the browser test (scripts/web_test.sh)
)

# apt-get source reads the deb-src lines: a copy of the binary lines' sources, as source lists.
enable_source_lists() {
  local file=/etc/apt/sources.list.d/brisal-deb-src.sources
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    return 0
  fi
  [ -f /etc/apt/sources.list.d/debian.sources ] || {
    echo "setup: no /etc/apt/sources.list.d/debian.sources to copy the source lists from; enable deb-src by hand" >&2
    return 1
  }
  echo "setup: enabling Debian's source lists ($file) for the web build"
  sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: .*/Types: deb-src/' |
    "${SUDO[@]}" tee "$file" >/dev/null
  "${SUDO[@]}" apt-get update -q
}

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
else
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
enable_source_lists
