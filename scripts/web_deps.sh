#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, Bullet, SQLite, fmt) for WebAssembly from Debian's
# own source packages, with Debian's Emscripten, and installs them into one prefix:
#   scripts/web_deps.sh [PREFIX_PARENT]     (default build/web/deps)
# The header-only libraries (nlohmann-json, GLM, stb) are copied from the Debian -dev packages that
# scripts/setup.sh installs. Each library is built once: a stamp naming the source package's version
# marks it done, so a second run rebuilds nothing. No Emscripten port is used (ports download from
# outside the Debian mirror). Needs the deb-src lines that scripts/setup.sh --web enables.
set -euo pipefail
cd "$(dirname "$0")/.."

deps=$(realpath -m "${1:-build/web/deps}")
src="$deps/src"
prefix="$deps/prefix"
stamps="$deps/stamps"
mkdir -p "$src" "$prefix/include" "$prefix/lib" "$stamps"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# Debian's Emscripten finds its JavaScript modules (acorn, terser) in Debian's node folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The source package's version, as apt would fetch it now.
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# Fetches and unpacks one source package (once) and prints its folder.
fetch_source() {
  local package=$1 version=$2 upstream
  upstream=${version%-*}
  upstream=${upstream#*:}
  local dir="$src/$package-$upstream"
  if [ ! -d "$dir" ]; then
    (cd "$src" && apt-get source -q "$package=$version" >"$src/$package.log" 2>&1) || {
      echo "web deps: apt-get source $package failed (see $src/$package.log; are the deb-src lines enabled? run scripts/setup.sh --web)" >&2
      exit 1
    }
  fi
  echo "$dir"
}

# Runs "build_NAME DIR" once per source version.
build_once() {
  local name=$1 package=$2 version
  version=$(source_version "$package")
  if [ -z "$version" ]; then
    echo "web deps: no source package $package; enable the deb-src lines with scripts/setup.sh --web" >&2
    exit 1
  fi
  local stamp="$stamps/$name-$version"
  if [ -f "$stamp" ]; then
    echo "web deps: $name $version already built"
    return
  fi
  local dir
  dir=$(fetch_source "$package" "$version")
  echo "web deps: building $name $version from Debian's source package $package"
  local start=$SECONDS
  "build_$name" "$dir" >"$deps/$name-build.log" 2>&1 || {
    echo "web deps: building $name failed; the last lines of $deps/$name-build.log:" >&2
    tail -n 30 "$deps/$name-build.log" >&2
    exit 1
  }
  rm -f "$stamps/$name-"*
  touch "$stamp"
  # Installed in the prefix: the source tree and its build are not needed again.
  rm -rf "$dir" "$src/${package}_"*
  echo "web deps: $name built in $((SECONDS - start)) s"
}

cmake_wasm() {
  local dir=$1
  shift
  emcmake cmake -S "$dir" -B "$dir/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  cmake --build "$dir/build-wasm" -j "$jobs"
  cmake --install "$dir/build-wasm"
}

# SDL with its Emscripten backend, without threads (the game runs without them in a page).
build_sdl2() {
  cmake_wasm "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

# The three libraries the game uses, single precision as Debian's own build.
build_bullet() {
  cmake_wasm "$1" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_BULLET3=OFF -DUSE_DOUBLE_PRECISION=OFF
}

# The amalgamation is made from the source tree with the host's tools, then compiled for wasm
# without threads or loadable extensions.
build_sqlite() {
  local dir=$1 amal="$1/build-amalgamation"
  mkdir -p "$amal"
  (cd "$amal" && ../configure --disable-tcl >/dev/null && make sqlite3.c sqlite3.h)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$amal/sqlite3.c" -o "$amal/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$amal/sqlite3.o"
  cp "$amal/sqlite3.h" "$dir/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$amal/sqlite3.h" "$prefix/include/"
}

build_fmt() {
  cmake_wasm "$1" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
}

# Header-only libraries: the same files the desktop build compiles against, copied once per
# package version with their times kept (new times would rebuild the whole game).
copy_headers() {
  local dest="$prefix/include" versions
  versions=$(dpkg-query -W -f='${Version}_' nlohmann-json3-dev libglm-dev libstb-dev 2>/dev/null || true)
  local stamp="$stamps/headers-${versions//[^A-Za-z0-9._+~-]/_}"
  [ -f "$stamp" ] && return
  for dir in nlohmann glm stb; do
    if [ ! -d "/usr/include/$dir" ]; then
      echo "web deps: /usr/include/$dir is missing; run scripts/setup.sh" >&2
      exit 1
    fi
    rm -rf "${dest:?}/$dir"
    cp -rp "/usr/include/$dir" "$dest/$dir"
  done
  rm -f "$stamps/headers-"*
  touch "$stamp"
}

command -v emcmake >/dev/null || {
  echo "web deps: Emscripten is missing (scripts/setup.sh --web installs Debian's emscripten)" >&2
  exit 1
}
build_once sdl2 libsdl2
build_once bullet bullet
build_once sqlite sqlite3
build_once fmt fmtlib
copy_headers
echo "web deps: ready in $prefix"
