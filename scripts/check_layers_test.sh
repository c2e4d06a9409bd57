#!/usr/bin/env bash
# Checks check_layers.sh itself on a small tree with the real folder order: a clean tree passes,
# and each planted bad include is reported with its file and line while allowed ones are not.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

plant() {  # plant FILE LINE... : writes the lines to FILE under the tree
    local file="$tree/$1"
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}

fail() { echo "check_layers_test: $*"; exit 1; }

mkdir -p "$tree/src"
cp "$here/../src/README.md" "$tree/src/README.md"
plant src/shared/Good.h '#pragma once' '#include <vector>' '#include "platform/engine/Log.h"'
plant src/weapons/Gun.h '#pragma once' '#include "ship/Player.h"'      # same layer as the ship
plant src/ship/Player.h '#pragma once' '#include "weapons/Gun.h"'
plant src/core/Boot.cpp '#include "shared/Good.h"' '#include "level/Chunk.h"'
plant tests/platform/WindowTest.cpp '#include <SDL2/SDL.h>'            # the engine's own tests

"$here/check_layers.sh" "$tree" >"$tree/out" || fail "a clean tree failed: $(cat "$tree/out")"

plant src/shared/Up.h '#pragma once' '#include "core/Boot.h"'
plant src/ship/Window.cpp '#include "ship/Player.h"' '#include <SDL2/SDL.h>'
plant src/data/Store.cpp '#include <sqlite3.h>'
plant src/level/Body.cpp '// Bullet' '#include <btBulletDynamicsCommon.h>'
plant src/ui/Draw.cpp '#include <GLES3/gl3.h>'
plant src/platform/engine/Game.h '#pragma once' '#include "ship/Player.h"'
plant src/goals/Rank.cpp '  #  include "data/Catalogue.h"'
plant src/persistence/Rel.cpp '#include "../core/Boot.h"'
plant src/newfolder/X.h '#pragma once'
plant tests/ship/SteerTest.cpp '#include <SDL.h>'

if "$here/check_layers.sh" "$tree" >"$tree/out"; then fail "planted includes passed"; fi
expected=(
    "src/shared/Up.h:2: core/Boot.h"
    "src/ship/Window.cpp:2: SDL2/SDL.h"
    "src/data/Store.cpp:1: sqlite3.h"
    "src/level/Body.cpp:2: btBulletDynamicsCommon.h"
    "src/ui/Draw.cpp:1: GLES3/gl3.h"
    "src/platform/engine/Game.h:2: ship/Player.h: the engine never includes the game"
    "src/goals/Rank.cpp:1: data/Catalogue.h"
    "src/persistence/Rel.cpp:1: ../core/Boot.h"
    "src/newfolder/X.h: folder newfolder/ is not in the order"
    "tests/ship/SteerTest.cpp:1: SDL.h"
)
for line in "${expected[@]}"; do
    grep -qF "$line" "$tree/out" || fail "not reported: $line"$'\n'"$(cat "$tree/out")"
done
reported=$(grep -c '^src/\|^tests/' "$tree/out")
[[ "$reported" -eq ${#expected[@]} ]] || fail "reported $reported lines, expected ${#expected[@]}:"$'\n'"$(cat "$tree/out")"
echo "check_layers_test: ok"
