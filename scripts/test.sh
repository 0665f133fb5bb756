#!/usr/bin/env bash
# Installs what is missing, then builds and tests three times:
#   normal  g++, every test;
#   asan    clang with AddressSanitizer + UndefinedBehaviorSanitizer (leaks too) and the fuzz
#           targets: every test, then each fuzz target for a fixed number of runs on its corpus;
#   tsan    ThreadSanitizer, the test programs that start threads (label tsan).
# SONVARA_BUILDS picks them (all three by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
builds=" ${SONVARA_BUILDS:-normal asan tsan} "
sanitizers="$PWD/scripts/sanitizers"

if [[ $builds == *" normal "* ]]; then
  build=${BUILD_DIR:-build}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
fi

if [[ $builds == *" asan "* ]]; then
  asan=${ASAN_BUILD_DIR:-build-asan}
  # The build runs the test programs too (to list their tests), so the options hold for it.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVARA_FUZZ=ON
  cmake --build "$asan" -j "$jobs"
  ctest --test-dir "$asan" -j "$jobs" --output-on-failure --timeout 900
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
fi

if [[ $builds == *" tsan "* ]]; then
  tsan=${TSAN_BUILD_DIR:-build-tsan}
  tsan_targets=(tsan-tests)
  cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVARA_SANITIZE=thread
  cmake --build "$tsan" -j "$jobs" --target "${tsan_targets[@]}"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$sanitizers/tsan.supp" \
    ctest --test-dir "$tsan" -L tsan -j "$jobs" --output-on-failure --timeout 900
fi
