#!/usr/bin/env bash
# How long the autopilot's first life lasts on each level: flies --headless --autoplay runs over a
# range of seeds and prints, per level, the minimum, quartiles, median and maximum of the seconds
# from the first spawn to the first death (the ready pause included), read from the log's
# "Death: ... s ... since spawn" line. A run that outlives the cap counts as the cap (shown with a
# ">=" when it decides a figure). With -c it also prints each run's death cause.
#
#   scripts/survival.sh [-n SEEDS] [-s CAP_SECONDS] [-j JOBS] [-l LEVELS] [-a ASSETS] [-c] [-u] [BINARY]
#
# Defaults: 20 seeds (1..20), a 150-second cap, 6 parallel runs, levels generator_0..3, the
# release build's binary and its assets. -a reads the assets from another folder (an older
# checkout's, to measure before and after); -u flies unsteered instead (no autopilot: the ship
# holds its start lane).
set -euo pipefail

seeds=20
cap=150
jobs=6
levels="generator_0 generator_1 generator_2 generator_3"
causes=0
unsteered=0
assets=""
while getopts "n:s:j:l:a:cuh" opt; do
  case "$opt" in
    n) seeds="$OPTARG" ;;
    s) cap="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    l) levels="${OPTARG//,/ }" ;;
    c) causes=1 ;;
    u) unsteered=1 ;;
    a) assets="$OPTARG" ;;
    *) sed -n '2,14p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
bin="${1:-build/release/brisal}"
[ -x "$bin" ] || { echo "survival: $bin is not an executable" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: writes "seconds cause" (the cap and "none" when the ship outlived it) to its result file.
run_one() {
  local bin="$1" level="$2" seed="$3" cap="$4" unsteered="$5" work="$6" assets="$7"
  local dir="$work/$level-$seed" flags="--autoplay"
  mkdir -p "$dir"
  [ "$unsteered" = 1 ] && flags=""
  [ -n "$assets" ] && flags="$flags --assets $assets"
  # shellcheck disable=SC2086
  "$bin" --headless $flags --level "$level" --seed "$seed" --seconds "$((cap + 5))" --data-dir "$dir/data" \
    >"$dir/out" 2>&1 || true
  local line
  line="$(grep -h -m1 "Death: level" "$dir/out" "$dir"/data/*.log 2>/dev/null | head -n1 || true)"
  if [ -z "$line" ]; then
    echo "$cap none" >"$dir/result"
  else
    echo "$line" | sed -E 's/.*, ([0-9.]+) s and .* cause ([^,]*),.*/\1 \2/' |
      awk -v cap="$cap" '{ if ($1 > cap) { $1 = cap; $2 = "none" } print }' >"$dir/result"
  fi
}
export -f run_one

export BIN="$bin" CAP="$cap" UNSTEERED="$unsteered" WORK="$work" ASSETS="$assets"
for level in $levels; do
  for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$BIN" "$0" "$1" "$CAP" "$UNSTEERED" "$WORK" "$ASSETS"'

printf "%-12s %6s %6s %6s %6s %6s %6s\n" level runs min q1 median q3 max
for level in $levels; do
  cat "$work"/"$level"-*/result 2>/dev/null | awk '{print $1}' | sort -g | awk -v level="$level" -v cap="$cap" '
    { v[NR] = $1 }
    function q(p,   i, f) { i = 1 + (NR - 1) * p; f = int(i); return f >= NR ? v[NR] : v[f] + (i - f) * (v[f + 1] - v[f]) }
    function show(x) { return (x >= cap ? ">=" : "") sprintf("%.1f", x) }
    END { if (NR == 0) { print level, "no runs"; exit }
          printf "%-12s %6d %6s %6s %6s %6s %6s\n", level, NR, show(v[1]), show(q(0.25)), show(q(0.5)), show(q(0.75)), show(v[NR]) }'
done
if [ "$causes" = 1 ]; then
  for level in $levels; do
    for seed in $(seq 1 "$seeds"); do
      [ -f "$work/$level-$seed/result" ] && echo "$level seed $seed: $(cat "$work/$level-$seed/result")"
    done
  done
fi
