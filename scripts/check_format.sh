#!/usr/bin/env bash
# Checks that the C++ files follow the repository's .clang-format, changing nothing:
#   scripts/check_format.sh [REPO]
# Lists each file clang-format would change and exits 1 if there is any; 0 when all are in format.
# Uses clang-format 14 (Debian's clang-format package): another version formats some constructs
# differently. To put a file in format: clang-format-14 -i FILE.
set -euo pipefail

repo="${1:-$(dirname "$0")/..}"
cd "$repo" || exit 2
[ -f .clang-format ] || { echo "check_format: no .clang-format in $(pwd)" >&2; exit 2; }

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q "version 14\."; then
    formatter="$candidate"
    break
  fi
done
[ -n "$formatter" ] || { echo "check_format: clang-format 14 is missing (Debian package clang-format)" >&2; exit 2; }

# --dry-run names each change as "FILE:LINE:COL: error: code should be clang-formatted". The files
# go in batches, several at once, so the whole tree takes seconds; each batch prints its list of
# files in one write, so the lists of batches never mix.
# shellcheck disable=SC2016
mapfile -t off < <(
  find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 2>/dev/null |
    xargs -0 -n 40 -P "$(nproc)" sh -c '
      files=$("$0" --style=file --dry-run -Werror "$@" 2>&1 >/dev/null |
              sed -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p" | sort -u)
      [ -z "$files" ] || printf "%s\n" "$files"' "$formatter" |
    sort -u
)

if [ ${#off[@]} -gt 0 ]; then
  echo "check_format: ${#off[@]} file(s) are not formatted as .clang-format says:"
  printf '  %s\n' "${off[@]}"
  exit 1
fi
echo "check_format: every file is in format"
