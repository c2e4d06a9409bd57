#!/usr/bin/env bash
# Checks that the C++ files follow the repository's .clang-format, changing nothing:
#   scripts/check_format.sh [REPO]
# Lists each file clang-format would change and exits 1 if there is any; 0 when all are in format.
# Uses clang-format 14 (Debian's clang-format package): another version formats some constructs
# differently. To put a file in format: clang-format-14 -i FILE.
set -euo pipefail

repo="${1:-$(dirname "$0")/..}"
cd "$repo"
[ -f .clang-format ] || { echo "check_format: no .clang-format in $(pwd)" >&2; exit 2; }

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q "version 14\."; then
    formatter="$candidate"
    break
  fi
done
[ -n "$formatter" ] || { echo "check_format: clang-format 14 is missing (Debian package clang-format)" >&2; exit 2; }

off=()
while IFS= read -r -d '' file; do
  # --dry-run prints one warning per change; -Werror makes any change a failure.
  if ! "$formatter" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
    off+=("$file")
  fi
done < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) \
           -print0 2>/dev/null | sort -z)

if [ ${#off[@]} -gt 0 ]; then
  echo "check_format: ${#off[@]} file(s) are not formatted as .clang-format says:"
  printf '  %s\n' "${off[@]}"
  exit 1
fi
echo "check_format: every file is in format"
