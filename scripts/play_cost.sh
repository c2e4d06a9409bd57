#!/usr/bin/env bash
# Processor time a frame in play, all threads (the game's and the software rasteriser's), for each
# graphics preset of one or more builds: each launch flies generator_0 with the autopilot in a
# 1280x720 window under one Xvfb, pinned to the preset with --quality. A short and a long launch
# are timed with /usr/bin/time and the difference of their processor times is divided by the
# difference of their frames, so start-up, shader compiles and the first segment's build cancel
# out. Binaries and presets take turns within each round, so a busy machine slows them alike.
# Prints, per preset and binary, the median and range over the rounds, in ms a frame.
#
#   scripts/play_cost.sh [-r ROUNDS] [-p PRESETS] [-s SHORT] [-l LONG] BINARY [BINARY...]
#
# Defaults: 3 rounds, presets 0,1,2,3,4,5, 60 and 300 frames.
set -euo pipefail

rounds=3
presets="0,1,2,3,4,5"
short=60
long=300
while getopts "r:p:s:l:h" opt; do
  case "$opt" in
    r) rounds="$OPTARG" ;;
    p) presets="$OPTARG" ;;
    s) short="$OPTARG" ;;
    l) long="$OPTARG" ;;
    *) sed -n '2,13p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "$#" -lt 1 ]; then sed -n '2,13p' "$0"; exit 2; fi
for n in "$rounds" "$short" "$long"; do
  case "$n" in ''|*[!0-9]*) echo "play_cost: counts must be whole numbers, got \"$n\"" >&2; exit 2 ;; esac
done
[ "$long" -gt "$short" ] || { echo "play_cost: -l must be more than -s" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "play_cost: /usr/bin/time is missing (Debian package \"time\")" >&2; exit 1; }
for b in "$@"; do [ -x "$b" ] || { echo "play_cost: $b is not an executable" >&2; exit 1; }; done

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "play_cost: needs a display or xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" -r "$rounds" -p "$presets" -s "$short" -l "$long" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Processor seconds (user + system) of one launch.
cpu_of() {
  local bin="$1" index="$2" preset="$3" frames="$4"
  /usr/bin/time -f "%U %S" -o "$work/time" "$bin" --level generator_0 --autoplay --seed 7 --quality "$preset" \
    --frames "$frames" --data-dir "$work/data_$index" >/dev/null 2>&1 || echo "play_cost: $bin exited with $?" >&2
  tail -n 1 "$work/time" | awk '{ printf "%.3f\n", $1 + $2 }'
}

IFS=',' read -r -a preset_list <<<"$presets"
# One untimed launch per binary fills its data folder and shader cache.
index=0
for bin in "$@"; do cpu_of "$bin" "$index" 3 2 >/dev/null; index=$((index + 1)); done

for ((round = 1; round <= rounds; round++)); do
  for preset in "${preset_list[@]}"; do
    index=0
    for bin in "$@"; do
      a="$(cpu_of "$bin" "$index" "$preset" "$short")"
      b="$(cpu_of "$bin" "$index" "$preset" "$long")"
      awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.2f\n", (b - a) * 1000 / n }' \
        >>"$work/figures_${index}_$preset"
      index=$((index + 1))
    done
  done
done

printf "%-8s" "preset"
for bin in "$@"; do printf "  %-34s" "$bin"; done
printf "\n"
for preset in "${preset_list[@]}"; do
  printf "%-8s" "$preset"
  index=0
  for bin in "$@"; do
    sort -g "$work/figures_${index}_$preset" | awk '{ v[NR] = $1 } END {
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "  %7.1f ms (%.1f-%.1f)%14s", m, v[1], v[NR], "" }'
    index=$((index + 1))
  done
  printf "\n"
done
