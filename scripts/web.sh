#!/usr/bin/env bash
# Builds Brisal for the browser and serves it on the loopback address.
#   scripts/web.sh [--build-only] [--port N]
# The site is a folder of static files, build/web/site/ (index.html, page.js, page.css,
# brisal.js, brisal.wasm, brisal.data): any static web host can serve it as it is. The libraries
# are built once from Debian's source packages (scripts/web_deps.sh) and kept in build/web/deps,
# so a second build compiles only what changed in the game.
#   BRISAL_WEB_DEPS  where the built libraries are kept (default build/web/deps)
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) build_only=1 ;;
    --port)
      port=${2:?--port needs a number}
      shift
      ;;
    -h | --help)
      sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web: unknown option $1 (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

./scripts/setup.sh --web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
deps=$(realpath -m "${BRISAL_WEB_DEPS:-build/web/deps}")
./scripts/web_deps.sh "$deps"
cmake --preset web -DBRISAL_WEB_DEPS="$deps/prefix" >/dev/null
cmake --build --preset web
echo "web: the site is in build/web/site ($(du -sh build/web/site | cut -f1))"
[ "$build_only" -eq 1 ] && exit 0
exec python3 scripts/web_serve.py build/web/site "$port"
