#!/usr/bin/env bash
# The full test run in one command: builds the program and its plug-ins, writes the replay's
# fixture into a fresh copy of the test-run project, runs the program without a display while
# the project's playback file drives two gearboxes through it, and sums up the run.
#
#   bash scripts/testrun.sh [seconds]   (default 60: the run's limit; BUILD_DIR and TESTRUN_DIR
#                                        pick other folders)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
project=${TESTRUN_DIR:-/tmp/sonvara-testrun}
seconds=${1:-60}
source_project=$top/Src/main-application/testrun/project

echo "== Installing missing packages"
bash "$top/scripts/install-deps.sh"
echo "== Building Sonvara and its plug-ins in $build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target Sonvara Verdan Tessil Sondrel Varnock Plexo Pluvet Cairnel TestRunBench | tail -n 1

echo "== Running the test-run project in $project (headless, at most $seconds s)"
set +e
/usr/bin/python3 "$top/Src/main-application/testrun/run_testrun.py" "$build/bin/Sonvara" "$source_project" \
  "$project" "$seconds" >"$project.json"
set -e
/usr/bin/python3 "$top/Src/main-application/testrun/summary.py" "$project" "$project.json"
