#!/usr/bin/env bash
# Runs one of the libFuzzer targets for a given time:
#   scripts/fuzz.sh records 600   saved records, seeded from saves the game wrote (fuzz/corpus/records)
#   scripts/fuzz.sh assets 600    content files, seeded from every shipped asset
# Builds the fuzz preset (clang) first. What the fuzzer learns is kept in build/fuzz/corpus-<target>,
# so a later run goes on from there; anything that crashes is written to build/fuzz/findings-<target>.
# Extra arguments go to libFuzzer (for example -jobs=4 -workers=4).
set -euo pipefail

usage() { echo "usage: scripts/fuzz.sh records|assets SECONDS [libFuzzer flags...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
case "$target" in
  records) seeds=(fuzz/corpus/records) ;;
  assets) seeds=(assets) ;;
  *) usage ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "brisal_fuzz_$target" -- -j"${FUZZ_BUILD_JOBS:-6}"

corpus=build/fuzz/corpus-$target
findings=build/fuzz/findings-$target
mkdir -p "$corpus" "$findings"
exec "build/fuzz/brisal_fuzz_$target" "$corpus" "${seeds[@]}" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@"
