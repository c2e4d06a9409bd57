#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer) and runs its targets:
#   scripts/fuzz.sh records 600   saved records: the main record, the player progress record, the
#                                 legacy ship records, each with its backup (seeds: fuzz/corpus/records)
#   scripts/fuzz.sh prefs 600     the preference store's file itself, damaged (seeds: fuzz/corpus/prefs)
#   scripts/fuzz.sh assets 600    content files (seeds: every shipped asset and fuzz/corpus/assets)
#   scripts/fuzz.sh all 30        every target side by side for 30 s each from its seeds alone, as CI
#                                 does; fails when any target finds a fault
# A single target keeps what it learns in build/fuzz/corpus-<target>, so a later run goes on from
# there. Whatever crashes, leaks, hangs or runs out of memory is written to
# build/fuzz/findings-<target>/ and fails the run. Every target reads fuzz/<target>.dict.
# Extra arguments go to libFuzzer (for example -jobs=4 -workers=4 for a single target).
set -euo pipefail

targets=(records prefs assets)
usage() { echo "usage: scripts/fuzz.sh records|prefs|assets|all SECONDS [libFuzzer flags...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
[[ " ${targets[*]} all " == *" $target "* ]] || usage

cd "$(dirname "$0")/.."

seeds_of() {
  case "$1" in
    assets) echo "fuzz/corpus/assets assets" ;;
    *) echo "fuzz/corpus/$1" ;;
  esac
}

# As "\"name\"" dictionary entries: every field, component and record name the game registers,
# and for content also every key and "type" the shipped assets use.
quoted() { sed -E 's/^(.*)$/"\\"\1\\""/'; }
registered_names() { grep -rhoE '\.(Field|Component|Record)(<[A-Za-z:]+>)?\("[A-Za-z0-9_]+"' src | sed -E 's/.*\("//; s/"$//'; }
asset_names() {
  grep -rhoE '"[A-Za-z_][A-Za-z0-9_]*" *:' assets | sed -E 's/^"([^"]*)".*/\1/'
  grep -rhoE '"type" *: *"[A-Za-z0-9_]+"' assets | sed -E 's/.*: *"([^"]+)"/\1/'
}
make_dict() {
  cat "fuzz/$1.dict"
  case "$1" in
    records) registered_names | sort -u | quoted ;;
    assets) { registered_names; asset_names; } | sort -u | quoted ;;
  esac
}

# run_target TARGET SECONDS CORPUS [flags...]: the fuzzer's own exit code.
run_target() {
  local name=$1 time=$2 corpus=$3
  shift 3
  local findings=build/fuzz/findings-$name dict=build/fuzz/$name.dict
  mkdir -p "$corpus" "$findings"
  make_dict "$name" >"$dict"
  # shellcheck disable=SC2046
  "build/fuzz/brisal_fuzz_$name" "$corpus" $(seeds_of "$name") \
    -dict="$dict" -max_total_time="$time" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$@"
}

if [ "$target" != all ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz --target "brisal_fuzz_$target"
  run_target "$target" "$seconds" "build/fuzz/corpus-$target" "$@"
  exit
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/brisal_fuzz_}"
# Each target from its seeds alone, so a run takes the same time however often it has run before.
declare -A pids
for name in "${targets[@]}"; do
  corpus=build/fuzz/ci-corpus-$name
  rm -rf "$corpus"
  run_target "$name" "$seconds" "$corpus" "$@" >"build/fuzz/$name.log" 2>&1 &
  pids[$name]=$!
done
failed=0
for name in "${targets[@]}"; do
  if wait "${pids[$name]}"; then status=ok; else status="FAILED (see build/fuzz/$name.log)"; failed=1; fi
  done_line=$(grep -aE '[[:space:]]DONE[[:space:]]' "build/fuzz/$name.log" | tail -n 1 | tr -s ' \t' ' ' || true)
  execs=$(grep -a 'stat::number_of_executed_units' "build/fuzz/$name.log" | awk '{print $2}' || true)
  echo "fuzz $name: $status; ${execs:-?} executions in ${seconds} s; ${done_line#*DONE }"
  if [ "$status" != ok ]; then grep -a -A30 -E '^==[0-9]+==ERROR|runtime error|ALARM|out-of-memory|LeakSanitizer' \
    "build/fuzz/$name.log" | head -n 60 || true; fi
done
exit "$failed"
