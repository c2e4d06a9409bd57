#!/usr/bin/env bash
# The browser tests: the web build (build/web/site) in headless Chromium, driven by Playwright's
# library (no browser of its own: Debian's chromium).
#   scripts/web_test.sh                  tests/web/browser_run.js: a run, its log, a reload
#   scripts/web_test.sh frame BRISAL     tests/web/pixel_compare.js: a level frame drawn by the page
#                                        and by the desktop binary BRISAL, pixel by pixel
# Skipped, with one line saying why, where Chromium, Node or the web build is missing, so the
# desktop tests run everywhere; ctest counts a skip as such (exit code 77).
#   BRISAL_CHROMIUM  the browser to drive (default: chromium on PATH)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site="$root/build/web/site"
out="$root/build/web/test"
skip() {
  echo "web: SKIPPED the browser test: $1"
  exit 77
}

browser=${BRISAL_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$browser" ] && [ -x "$browser" ] || skip "no Chromium (install Debian's chromium: scripts/setup.sh)"
command -v node >/dev/null || skip "no Node.js"
[ -f "$site/brisal.wasm" ] && [ -f "$site/index.html" ] ||
  skip "no web build in $site (needs Emscripten: scripts/web.sh --build-only)"

# Playwright's library only, pinned; kept beside the build.
modules="$root/build/web/node"
if [ ! -d "$modules/node_modules/playwright-core" ]; then
  mkdir -p "$modules"
  npm install --no-save --no-audit --no-fund --prefix "$modules" playwright-core@1.66.1 >"$modules/install.log" 2>&1 ||
    skip "playwright-core could not be installed from the npm registry (see $modules/install.log)"
fi
mkdir -p "$out"
export NODE_PATH="$modules/node_modules"
if [ "${1:-}" = frame ]; then
  desktop=${2:?frame needs the desktop binary}
  # One level frame, same seed, quality and size; the desktop draws offscreen. Within 40 on every
  # channel is the renderer tests' tolerance.
  query="level=generator_0&frames=200&seed=4&quality=4"
  "$desktop" --level generator_0 --frames 200 --seed 4 --quality 4 --window 960x540 \
    --data-dir "$out/desktop-data" --screenshot "$out/desktop-frame.png" >"$out/desktop-frame.log" 2>&1 || {
    echo "web frame: the desktop frame could not be drawn (see $out/desktop-frame.log)"
    exit 1
  }
  exec node "$root/tests/web/pixel_compare.js" "$site" "$browser" "$out/desktop-frame.png" "$out" "$query" \
    960 540 40 0.99
fi
exec node "$root/tests/web/browser_run.js" "$site" "$browser" "$out"
