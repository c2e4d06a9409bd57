#!/usr/bin/env bash
# Figures of the web build for the README: the download (each file and the total of module and
# assets, raw and compressed as a web host would send them), start to the first main-menu frame
# and the frame rate in play in headless Chromium on this machine.
#   scripts/web_figures.sh [LOADS] [PLAY_SECONDS]     (default 5 loads, a 30 s run)
# Needs the web build (scripts/web.sh --build-only) and Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
[ -f "$site/brisal.wasm" ] || { echo "web figures: no web build; run scripts/web.sh --build-only" >&2; exit 1; }
loads=${1:-5}
play=${2:-30}

echo "== download (bytes): raw, gzip -9, brotli -q 11"
total_raw=0 total_gz=0 total_br=0
for f in index.html page.css page.js brisal.js brisal.wasm brisal.data; do
  raw=$(stat -c %s "$site/$f")
  gz=$(gzip -9 -c "$site/$f" | wc -c)
  br=$(command -v brotli >/dev/null && brotli -q 11 -c "$site/$f" | wc -c || echo 0)
  printf '%-12s %10d %10d %10d\n' "$f" "$raw" "$gz" "$br"
  total_raw=$((total_raw + raw)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '%-12s %10d %10d %10d\n' total "$total_raw" "$total_gz" "$total_br"

./scripts/web_test.sh >/dev/null 2>&1 || true  # installs Playwright's library when missing
browser=${BRISAL_CHROMIUM:-$(command -v chromium)}
echo "== headless Chromium $("$browser" --version 2>/dev/null | awk '{print $2}')"
NODE_PATH=build/web/node/node_modules node tests/web/figures.js "$site" "$browser" "$loads" "$play" 1280 720
