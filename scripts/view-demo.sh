#!/usr/bin/env bash
# The demo's view in one command: builds the viewer, renders the layout "Order spectrum" of the
# viewer project Src/presentation/demo with a test run's archives without a display
# (Revoraraduzo -render: the order spectra of every test with their limit curves in the plot),
# writes the page as view.png and as a printed page view.pdf, prints both paths and checks them
# against the archives and the project (Src/presentation/testdata/check_view.py); fails when a
# check fails.
#
#   bash scripts/view-demo.sh [ARCHIVE_FOLDER | ARCHIVE.mzq...]
#        the archives "Archive *.mzq" of the folder, or the files named (default: the folder of
#        bash scripts/demo.sh, /tmp/sonvara-demo or DEMO_DIR); the pages go to /tmp/sonvara-view
#        (VIEW_DIR), the build to build/ (BUILD_DIR)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
output=${VIEW_DIR:-/tmp/sonvara-view}
source "$top/scripts/build-settings.sh"

if [ $# -eq 0 ]; then
  set -- "${DEMO_DIR:-/tmp/sonvara-demo}"
fi
archives=()
if [ $# -eq 1 ] && [ -d "$1" ]; then
  shopt -s nullglob
  archives=("$1"/Archive\ *.mzq)
  shopt -u nullglob
  if [ ${#archives[@]} -eq 0 ]; then
    echo "No archives \"Archive *.mzq\" in $1 (bash scripts/demo.sh writes them)" >&2
    exit 1
  fi
else
  archives=("$@")
fi
for archive in "${archives[@]}"; do
  if [ ! -f "$archive" ]; then
    echo "No archive $archive" >&2
    exit 1
  fi
done

echo "== Building the viewer in $build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" "${normal_options[@]}" >/dev/null
fi
cmake --build "$build" --target Revoraraduzo | tail -n 1

echo "== Rendering the layout \"Order spectrum\" of Src/presentation/demo with ${#archives[@]} archives into $output"
/usr/bin/python3 "$top/Src/presentation/testdata/check_view.py" "$build/bin/Revoraraduzo" \
  "$top/Src/presentation/demo" "$output" "${archives[@]}"
