#!/usr/bin/env bash
# Sets up the machine, builds the release preset and starts the game. Extra arguments go to the
# game. Without a display the game flies a headless autopilot run instead, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release
cmake --build --preset release --target brisal
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; flying a headless autopilot run for 60 seconds instead" >&2
  exec ./build/release/brisal --headless --autoplay --skip-tutorial --seconds 60 "$@"
fi
exec ./build/release/brisal "$@"
