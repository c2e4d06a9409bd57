#!/usr/bin/env bash
# Start-up time and peak memory of one or more builds of the game, launched alternately so that a
# busy machine slows each of them alike. Prints, per case and binary, the median and range of the
# wall time, of the processor time (user + system, which other jobs disturb less) and of the peak
# resident memory, all from /usr/bin/time.
#
#   scripts/startup_figures.sh [-n LAUNCHES] [-c CASES] BINARY [BINARY...]
#
# Cases (comma-separated, all by default):
#   headless  --headless --frames 2: process start to the first menu frame, and exit
#   windowed  the same in a window, under one Xvfb at 1920x1080 for the whole run
#   level     --headless --level generator_0 --autoplay --frames 3600 (peak memory of a minute's run)
#
# Each binary keeps its own data folder for the run (saves, shader cache); one untimed launch per
# binary and case fills it first, so every timed launch finds a save and its cache as a player's does.
set -euo pipefail

launches=7
cases="headless,windowed,level"
while getopts "n:c:h" opt; do
  case "$opt" in
    n) launches="$OPTARG" ;;
    c) cases="$OPTARG" ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "$#" -lt 1 ]; then sed -n '2,16p' "$0"; exit 2; fi
case "$launches" in ''|*[!0-9]*) echo "startup_figures: -n wants a count, got \"$launches\"" >&2; exit 2 ;; esac
[ -x /usr/bin/time ] || { echo "startup_figures: /usr/bin/time is missing (Debian package \"time\")" >&2; exit 1; }
for b in "$@"; do [ -x "$b" ] || { echo "startup_figures: $b is not an executable" >&2; exit 1; }; done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The arguments of a case.
case_args() {
  case "$1" in
    headless) echo "--headless --frames 2" ;;
    windowed) echo "--frames 2" ;;
    level) echo "--headless --level generator_0 --autoplay --frames 3600 --seed 7" ;;
    *) return 1 ;;
  esac
}

# Runs one launch; appends "wall-seconds kilobytes processor-seconds" to the binary's figures file.
launch() {
  local index="$1" bin="$2" name="$3" out="$4"
  local data="$work/data_$index"
  # shellcheck disable=SC2046
  /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$bin" $(case_args "$name") --data-dir "$data" >/dev/null 2>&1 ||
    echo "startup_figures: $bin ($name) exited with $?" >&2
  [ -n "$out" ] && tail -n 1 "$work/time" | awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' >>"$out"
  return 0
}

# Median and range of one column of a figures file.
summary() {
  local file="$1" column="$2" scale="$3" unit="$4"
  sort -g -k"$column","$column" "$file" | awk -v c="$column" -v s="$scale" -v u="$unit" '
    { v[NR] = $c / s }
    END {
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%.3f %s (%.3f-%.3f)", m, u, v[1], v[NR]
    }'
}

run_case() {
  local name="$1"
  shift
  local i bin
  for i in $(seq 1 "$#"); do
    bin="${!i}"
    launch "$i" "$bin" "$name" ""  # fills the data folder and the caches
    : >"$work/figures_${name}_$i"
  done
  for _ in $(seq 1 "$launches"); do
    for i in $(seq 1 "$#"); do
      bin="${!i}"
      launch "$i" "$bin" "$name" "$work/figures_${name}_$i"
    done
  done
  for i in $(seq 1 "$#"); do
    bin="${!i}"
    printf "%-9s %s\n          wall %s  cpu %s  peak %s\n" "$name" "$bin" \
      "$(summary "$work/figures_${name}_$i" 1 1 s)" "$(summary "$work/figures_${name}_$i" 3 1 s)" \
      "$(summary "$work/figures_${name}_$i" 2 1024 MB)"
  done
}

echo "$launches launches each, alternating; $(uptime | sed 's/.*load/load/')"
IFS=',' read -ra wanted <<<"$cases"
for name in "${wanted[@]}"; do
  case_args "$name" >/dev/null || { echo "startup_figures: no case \"$name\"" >&2; exit 2; }
  if [ "$name" = windowed ] && [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "startup_figures: windowed needs a display or xvfb-run" >&2; exit 1; }
    # One X server for every windowed launch: its own start is not the game's.
    xvfb-run -a -s "-screen 0 1920x1080x24" "$0" -n "$launches" -c windowed "$@" | tail -n +2
  else
    run_case "$name" "$@"
  fi
done
echo "after: $(uptime | sed 's/.*load/load/')"
