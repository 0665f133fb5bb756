#!/usr/bin/env bash
# Checks that the C and C++ files a change touched are formatted as .clang-format says
# (clang-format-14, the version scripts/install-deps.sh installs); with files as arguments,
# checks those instead. Run by scripts/test.sh before anything is built.
#
# The files a change touched: those that differ between the merge base with main and the
# working tree (committed on the branch, staged, unstaged) and the untracked ones. The main
# compared against is SONVARA_FORMAT_BASE if set, else origin/main, else main, else the branch's
# upstream. Where the branch has no commit of its own (a clean clone of main, or main itself),
# the files of the last commit are counted too.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14

# The first of the candidates for main that names a commit.
main_ref() {
  local candidate
  for candidate in ${SONVARA_FORMAT_BASE:-} origin/main main '@{upstream}'; do
    if git rev-parse -q --verify "$candidate^{commit}" >/dev/null 2>&1; then
      echo "$candidate"
      return
    fi
  done
}

# The commit the touched files are counted from.
base_commit() {
  local ref base
  ref=$(main_ref)
  [ -n "$ref" ] || return 0
  base=$(git merge-base HEAD "$ref" 2>/dev/null) || return 0
  if [ "$base" = "$(git rev-parse HEAD)" ]; then
    # No commit on top of main: the last commit's files too.
    git rev-parse -q --verify HEAD~1 2>/dev/null || true
    return
  fi
  echo "$base"
}

touched_files() {
  local base
  base=$(base_commit)
  {
    if [ -n "$base" ]; then
      git diff --name-only --diff-filter=d "$base" --
    fi
    git ls-files --others --exclude-standard
  } | sort -u
}

if [ $# -gt 0 ]; then
  candidates=("$@")
else
  mapfile -t candidates < <(touched_files)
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

off=()
for f in "${files[@]}"; do
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || off+=("$f")
done
if [ ${#off[@]} -gt 0 ]; then
  {
    echo "format: ${#off[@]} of ${#files[@]} touched C/C++ files are not formatted as .clang-format says:"
    printf '  %s\n' "${off[@]}"
    echo "Format them with:"
    printf '  %s -i' "$format"
    printf ' %q' "${off[@]}"
    echo
  } >&2
  exit 1
fi
echo "format: ${#files[@]} touched C/C++ files formatted"
