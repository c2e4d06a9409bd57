#!/usr/bin/env bash
# Fails when an include runs against the folder order in src/README.md: a game folder including a
# higher layer, the engine (src/platform) including the game, an SDL, GL, Bullet, SQLite or HTTP-library header
# outside the engine, or a folder the order does not name. Prints each offending include as
# file:line. Usage: check_layers.sh [ROOT] (default: the repository this script is in).
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
order="$root/src/README.md"
[[ -f "$order" ]] || { echo "check_layers: no folder order at $order" >&2; exit 2; }

cd "$root"
# Game and engine sources, and the tests and benchmarks (for the library rule only).
mapfile -t files < <(find src tests bench -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) 2>/dev/null | sort)

awk '
# The order: numbered items of the "## Folder order" section, each starting with its folders.
FNR == NR {
    if ($0 ~ /^## /) { inOrder = ($0 == "## Folder order"); next }
    if (!inOrder || $0 !~ /^[0-9]+\. `/) next
    n = $0 + 0
    s = $0
    sub(/^[0-9]+\. /, "", s)
    while (match(s, /^`[a-z][a-z0-9_]*\/`/)) {
        rank[substr(s, 2, RLENGTH - 3)] = n
        s = substr(s, RLENGTH + 1)
        sub(/^(, | and |,)/, "", s)
    }
    next
}

FNR == 1 {
    if (!("platform" in rank)) { print "check_layers: " FILENAME ": the order names no platform/ folder"; bad = 1; exit }
    split(FILENAME, part, "/")
    top = part[1]
    folder = (top == "src" && part[3] != "") ? part[2] : ""
    engineSide = (folder == "platform") || (top == "tests" && part[2] == "platform")
    if (folder != "" && !(folder in rank) && !(folder in unranked)) {
        unranked[folder] = 1
        print FILENAME ": folder " folder "/ is not in the order of src/README.md"
        bad = 1
    }
}

/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quoted = (substr(line, 1, 1) == "\"")
    path = substr(line, 2)
    sub(/[">].*$/, "", path)

    if (!engineSide && path ~ /^(SDL2?\/|SDL[_.]|GLES[0-9]*\/|GL\/|EGL\/|KHR\/|bullet\/|btBullet|BulletCollision\/|BulletDynamics\/|LinearMath\/|sqlite3|httplib)/) {
        print FILENAME ":" FNR ": " path ": SDL, GL, Bullet, SQLite and the HTTP library are reached only through src/platform/"
        bad = 1
    }
    if (folder == "" || !quoted) next
    if (path ~ /(^|\/)\.\.\//) {
        print FILENAME ":" FNR ": " path ": include game and engine headers by their path from src/"
        bad = 1
        next
    }
    n = split(path, p, "/")
    if (n < 2 || p[1] == folder) next
    target = p[1]
    if (!(target in rank)) {
        if (!(target in isDir)) isDir[target] = (system("test -d src/" target) == 0)
        if (isDir[target]) {
            print FILENAME ":" FNR ": " path ": folder " target "/ is not in the order of src/README.md"
            bad = 1
        }
        next
    }
    if (folder == "platform") {
        print FILENAME ":" FNR ": " path ": the engine never includes the game"
        bad = 1
    } else if ((folder in rank) && rank[target] > rank[folder]) {
        print FILENAME ":" FNR ": " path ": " folder "/ (layer " rank[folder] ") includes " target "/ (layer " rank[target] "), which is above it"
        bad = 1
    }
}

END {
    if (bad) { print "check_layers: includes against the order in src/README.md (listed above)"; exit 1 }
}
' "$order" "${files[@]}"
