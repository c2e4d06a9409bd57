#!/usr/bin/env bash
# Flies one seeded headless run several times, side by side, and compares the state hash the game
# logs every second (--state-hash). Prints each launch's autopilot summary, then either "repeats"
# with the number of seconds compared or the first second at which the launches part, with both
# lines. Exit 0 when every launch logged the same lines, 1 when they differ.
#
#   scripts/replay_check.sh [-n LAUNCHES] [-c COINS] [-k DIR] BINARY [GAME FLAGS...]
#
# -k keeps each launch's folder (its log, its hash lines) as DIR/1, DIR/2, ...
# Default flags: --autoplay --autoplay-continue --seed 77 --level generator_2 --seconds 1500
# (--headless, --state-hash and a fresh --data-dir are always added). Every launch starts from the
# same new save with COINS coins in the bank (default 1000000), so the autopilot can pay for a
# continue after every death; this needs the sqlite3 command.
set -euo pipefail

launches=2
coins=1000000
keep=""
while getopts "n:c:k:h" opt; do
  case "$opt" in
    n) launches="$OPTARG" ;;
    c) coins="$OPTARG" ;;
    k) keep="$OPTARG" ;;
    *) sed -n '2,14p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "$#" -lt 1 ]; then sed -n '2,14p' "$0"; exit 2; fi
case "$launches" in ''|*[!0-9]*|0|1) echo "replay_check: -n wants a count of 2 or more, got \"$launches\"" >&2; exit 2 ;; esac
case "$coins" in ''|*[!0-9]*) echo "replay_check: -c wants a count of coins, got \"$coins\"" >&2; exit 2 ;; esac
command -v sqlite3 >/dev/null || { echo "replay_check: the sqlite3 command is missing (Debian package \"sqlite3\")" >&2; exit 1; }
binary="$1"
shift
flags=("$@")
if [ "${#flags[@]}" -eq 0 ]; then
  flags=(--autoplay --autoplay-continue --seed 77 --level generator_2 --seconds 1500)
fi

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  if [ -n "$(ls -A "$keep")" ]; then echo "replay_check: -k $keep is not empty" >&2; exit 2; fi
  work="$(cd "$keep" && pwd)"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
# One save for all: a launch of two frames writes it, then the bank is filled.
"$binary" --headless --frames 2 --data-dir "$work/save" >/dev/null 2>&1
sqlite3 "$work/save/prefs.sqlite" \
  "UPDATE prefs SET value = json_set(value, '\$.m_iCoins', $coins) WHERE key = 'brisal.record/SaveData';"
rm -f "$work/save/brisal.log"
pids=()
for i in $(seq 1 "$launches"); do
  cp -r "$work/save" "$work/$i"
  "$binary" --headless --state-hash --data-dir "$work/$i" "${flags[@]}" >"$work/$i/out" 2>/dev/null &
  pids+=("$!")
done
for i in $(seq 1 "$launches"); do
  if ! wait "${pids[$((i - 1))]}"; then echo "replay_check: launch $i failed" >&2; exit 1; fi
  grep -o 'State hash: .*' "$work/$i/brisal.log" >"$work/$i/hashes" || true
  echo "launch $i: $(grep '^Autoplay:' "$work/$i/out" || echo 'no summary')"
done

status=0
for i in $(seq 2 "$launches"); do
  if cmp -s "$work/1/hashes" "$work/$i/hashes"; then continue; fi
  status=1
  line="$( (cmp "$work/1/hashes" "$work/$i/hashes" 2>/dev/null || true) | sed -n 's/.* line \([0-9]*\).*/\1/p')"
  if [ -z "$line" ]; then
    echo "launch 1 and launch $i agree for $(wc -l <"$work/1/hashes") vs $(wc -l <"$work/$i/hashes") seconds, then one stops"
  else
    echo "launch 1 and launch $i part at line $line:"
    echo "  1: $(sed -n "${line}p" "$work/1/hashes")"
    echo "  $i: $(sed -n "${line}p" "$work/$i/hashes")"
  fi
done
if [ "$status" -eq 0 ]; then echo "repeats: $launches launches, $(wc -l <"$work/1/hashes") seconds compared"; fi
exit "$status"
