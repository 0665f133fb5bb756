#!/usr/bin/env bash
# The demo in one command: installs what is missing, builds the program and the demo plug-in,
# runs the program without a display on a fresh copy of the demo project and sums up the run.
#
#   bash scripts/demo.sh [seconds]      (default 10; BUILD_DIR and DEMO_DIR pick other folders)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
project=${DEMO_DIR:-/tmp/sonvara-demo}
seconds=${1:-10}
source_project=$top/Src/main-application/demo/project

echo "== Installing missing packages"
bash "$top/scripts/install-deps.sh"
echo "== Building Sonvara and the demo plug-in in $build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target Sonvara DemoRecorder | tail -n 1

rm -rf "$project"
cp -r "$source_project" "$project"
echo "== Running the demo project in $project for $seconds s (headless)"
set +e
# A settings store of the run's own keeps the user's settings as they are.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen SONVARA_REGISTRY_DIR="$project/.settings" \
  "$build/bin/Sonvara" "$project/Demo.vyrprj" -runfor "$seconds" >"$project/Sonvara-stdout.txt" \
  2>"$project/Sonvara-stderr.txt"
code=$?
set -e

echo
echo "== Summary"
echo "Exit code: $code"
# The modules of the project's tree, and which of them the recording module saw run.
modules=$(sed -n '/^Root.Modules:/,/^}/{/^[[:space:]]*C[A-Za-z]/p}' "$project/DemoConfig.sea" |
  awk '{printf "%s%s (%s)", sep, $2, $1; sep=", "}')
echo "Modules of the tree: ${modules:-none}"
if [ -f "$project/Recorder.log" ]; then
  ticks=$(grep -c '^Timer ' "$project/Recorder.log" || true)
  statuses=$(grep -c '^Status ' "$project/Recorder.log" || true)
  echo "Recorder: $ticks timer ticks and $statuses status messages logged; last line: $(tail -n 1 "$project/Recorder.log")"
else
  echo "Recorder: no log written"
fi
echo "Files written in $project:"
for file in "$project"/*; do
  name=$(basename "$file")
  case "$name" in Sonvara-stdout.txt | Sonvara-stderr.txt) continue ;; esac
  if [ ! -e "$source_project/$name" ]; then
    echo "  $name (new, $(stat -c %s "$file") bytes)"
  elif ! cmp -s "$file" "$source_project/$name"; then
    echo "  $name (changed)"
  fi
done
reports=$(grep -c . "$project/Sonvara-stderr.txt" || true)
echo "Logs: $project/Recorder.log (demo plug-in), $project/Output-Log*.txt (output window),"
echo "      $project/Sonvara-stderr.txt ($reports lines of reports and answered message boxes)"
exit "$code"
