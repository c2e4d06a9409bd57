#!/usr/bin/env bash
# Sets up the machine, builds the debug preset and the web build, and runs every test (the browser
# test among them: it flies the web build in headless Chromium, skipped where either is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset debug
cmake --build --preset debug
# BRISAL_WEB=0 leaves the web build out (its browser tests then skip, saying so).
if [ "${BRISAL_WEB:-1}" = 0 ]; then
  echo "web: BRISAL_WEB=0; no web build, and the browser tests will be skipped"
elif command -v emcmake >/dev/null; then
  ./scripts/web.sh --build-only
else
  echo "web: no Emscripten here; no web build, and the browser tests will be skipped"
fi
ctest --preset debug
