#!/usr/bin/env bash
# Checks that every C and C++ file of the tree (tracked, and untracked but not ignored) is
# formatted as .clang-format says (clang-format-14, the version scripts/install-deps.sh
# installs); with files as arguments, checks those instead. Run by scripts/test.sh before
# anything is built. The files are checked in batches on every processor; a batch that is off
# is checked again file by file, to name the files.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14

if [ $# -gt 0 ]; then
  candidates=("$@")
else
  mapfile -d '' -t candidates < <(git ls-files -z --cached --others --exclude-standard)
fi
files=()
for f in "${candidates[@]}"; do
  case "$f" in
    *.c | *.cc | *.cpp | *.cxx | *.h | *.hpp) [ -f "$f" ] && files+=("$f") ;;
  esac
done
if [ ${#files[@]} -eq 0 ]; then
  echo "format: no C or C++ file to check"
  exit 0
fi

# Prints the files of a batch that are off.
check_batch() {
  "$format" --dry-run --Werror "$@" >/dev/null 2>&1 && return 0
  local f
  for f in "$@"; do
    "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || printf '%s\0' "$f"
  done
}
export -f check_batch
export format
mapfile -d '' -t off < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 40 bash -c 'check_batch "$@"' check_batch | sort -z)
if [ ${#off[@]} -gt 0 ]; then
  {
    echo "format: ${#off[@]} of ${#files[@]} C/C++ files are not formatted as .clang-format says:"
    printf '  %s\n' "${off[@]}"
    echo "Format them with:"
    printf '  %s -i' "$format"
    printf ' %q' "${off[@]}"
    echo
  } >&2
  exit 1
fi
echo "format: ${#files[@]} C/C++ files formatted"
