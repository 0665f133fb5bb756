#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: first the thread-crossing
# tests under ThreadSanitizer in a build of their own, then every test of the normal build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

tsan=${TSAN_BUILD_DIR:-build-tsan}
tsan_targets=(RuncibleRingTests RuncibleRaceTests FundrelRaceTests PlatformUiRaceTests)
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVARA_TSAN=ON
cmake --build "$tsan" -j "$jobs" --target "${tsan_targets[@]}"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$tsan" -L tsan -j "$jobs" --output-on-failure --timeout 900

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
