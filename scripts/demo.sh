#!/usr/bin/env bash
# The demo in one command: installs what is missing, builds the program and its plug-ins, writes
# the replay's fixture into a fresh copy of the test-run project, runs the program without a
# display while the project's PLC playback file drives three gearboxes through a replayed run-up,
# order evaluation, verdicts and archives, and sums up the run; fails when the verdicts or
# archives are not the expected ones (testrun/expected.txt). Then the production-database
# collector files the two archives into a SQLite database in the project copy, and the demo
# finds each serial's measurements there and opens the archives at the locations the database
# holds; fails when SN0001's two tests and SN0002's one are not found and opened.
#
#   bash scripts/demo.sh [seconds]   (default 120: the run's limit; BUILD_DIR and DEMO_DIR pick
#                                     other folders)
#   bash scripts/demo.sh --plc [seconds]
#                                    the project's second base file (TestRunPlc.vyrprj): a PLC
#                                    on Modbus/TCP (testrun/plc_modbus.py) drives the same objects
#                                    through the parallel image (Pluvar over FieldorModbus)
#   bash scripts/demo.sh --box [seconds]
#                                    the project on the simulated acquisition box (testrun/box/):
#                                    the PLC playback file as in the first form, the fixture at
#                                    48 kHz played by the box through the USB interface module
#   bash scripts/demo.sh --plc --box [seconds]
#                                    both: the Modbus PLC drives the objects and the measurement
#                                    comes from the simulated box (TestRunPlcBox.vyrprj)
#   bash scripts/demo.sh --desktop [seconds]
#                                    the project's desktop base file (testrun/desktop/
#                                    TestRunDesktop.vyrprj): the same run with the window libraries
#                                    loaded and the main window on $DISPLAY (on a window session of
#                                    its own, Xvfb and openbox, when there is none), the limit scope
#                                    drawing the order spectra while the run plays
#   bash scripts/demo.sh --desktop --keep-open [seconds]
#                                    the same on $DISPLAY; the program stays open after the run
#                                    until its main window is closed, and its windows' layout is
#                                    kept for the next run (in $DEMO_DIR.settings)
set -euo pipefail

plc=0
box=0
desktop=0
keep_open=()
while [ "${1:-}" = "--plc" ] || [ "${1:-}" = "--box" ] || [ "${1:-}" = "--desktop" ] ||
  [ "${1:-}" = "--keep-open" ]; do
  if [ "$1" = "--plc" ]; then
    plc=1
  elif [ "$1" = "--box" ]; then
    box=1
  elif [ "$1" = "--keep-open" ]; then
    keep_open=(--keep-open)
  else
    desktop=1
  fi
  shift
done
if [ "$desktop" = 1 ] && { [ "$plc" = 1 ] || [ "$box" = 1 ]; }; then
  echo "demo.sh: --desktop runs the project's desktop base file alone (without --plc or --box)" >&2
  exit 2
fi
if [ "${#keep_open[@]}" != 0 ] && { [ "$desktop" = 0 ] || [ -z "${DISPLAY:-}" ]; }; then
  echo "demo.sh: --keep-open keeps the desktop run's window open on \$DISPLAY (with --desktop, on a display)" >&2
  exit 2
fi

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
project=${DEMO_DIR:-/tmp/sonvara-demo}
seconds=${1:-120}
testrun=$top/Src/main-application/testrun
source "$top/scripts/demo-build.sh"

targets=("${demo_targets[@]}")
if [ "$plc" = 1 ]; then
  targets+=(Pluvar FieldorModbus CairnelUi)
fi
if [ "$box" = 1 ]; then
  targets+=(Linkwell Fenwick BoxSimulator LinkwellMutexHolder)
fi
if [ "$desktop" = 1 ]; then
  targets+=("${demo_window_targets[@]}")
fi
demo_build "${targets[@]}"

# A box serves one program at a time: another box run (this demo's, or a box test) holding the
# simulated box TR0001 would leave this one without a box and every verdict not OK.
if [ "$box" = 1 ] && [ "$("$build/bin/LinkwellMutexHolder" TR0001 </dev/null | head -n 1)" != held ]; then
  echo "demo.sh: the simulated box TR0001 is held by another program (another 'demo.sh --box' run, or a" \
    "box test such as SonvaraMain.TestRunBox): a box serves one program at a time. Run this again when" \
    "that one has ended." >&2
  exit 1
fi

if [ "$plc" = 1 ] && [ "$box" = 1 ]; then
  echo "== Running the test-run project in $project with the PLC on Modbus/TCP on the simulated box" \
    "(headless, at most $seconds s)"
  /usr/bin/python3 "$testrun/run_plc_testrun.py" "$build/bin/Sonvara" "$testrun/project" "$project" "$seconds" \
    --box >"$project.json"
elif [ "$plc" = 1 ]; then
  echo "== Running the test-run project in $project with the PLC on Modbus/TCP (headless, at most $seconds s)"
  /usr/bin/python3 "$testrun/run_plc_testrun.py" "$build/bin/Sonvara" "$testrun/project" "$project" "$seconds" \
    >"$project.json"
elif [ "$desktop" = 1 ]; then
  echo "== Running the test-run project in $project with its windows (at most $seconds s)"
  /usr/bin/python3 "$top/Src/main-application/desktop/run_desktop_testrun.py" "${keep_open[@]}" \
    "$build/bin/Sonvara" "$testrun/project" "$project" "$seconds" >"$project.json"
elif [ "$box" = 1 ]; then
  echo "== Running the test-run project in $project on the simulated box (headless, at most $seconds s)"
  /usr/bin/python3 "$testrun/run_testrun.py" "$build/bin/Sonvara" "$testrun/project" "$project" "$seconds" \
    "$testrun/box" --rate 48000 >"$project.json"
else
  echo "== Running the test-run project in $project (headless, at most $seconds s)"
  /usr/bin/python3 "$testrun/run_testrun.py" "$build/bin/Sonvara" "$testrun/project" "$project" "$seconds" \
    >"$project.json"
fi
# Fails (exit code 1) when the objects, verdicts or archives differ from the expected ones.
/usr/bin/python3 "$testrun/summary.py" "$project" "$project.json" "$testrun/expected.txt"

echo "== Filing the archives into a production database (SQLite, $project/production-database)"
"$build/bin/ProductionDbDemo" --find SN0001=2 --find SN0002=1 "$project/production-database" \
  "$project/Archive SN0001.mzq" "$project/Archive SN0002.mzq"
