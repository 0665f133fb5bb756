#!/usr/bin/env bash
# Installs what is missing, checks the format of every C and C++ file of the tree
# (scripts/check-format.sh), then builds three times:
#   normal  g++, everything, warnings on; then every batched source that changed is compiled on
#           its own (scripts/check-standalone.py); its tests run only when asan is left out
#           (each program whole in three shuffled orders from a fresh folder, label whole, then
#           one by one); the desktop tests (label desktop: the programs on window sessions of
#           their own, Xvfb and openbox, checked on screenshots) and the fake-clock tests (label
#           fakeclock: programs under libfaketime, which the sanitizer builds skip) run in any case,
#           the desktop tests beside the asan build and its tests (which then run at a lower
#           priority);
#   asan    clang with AddressSanitizer + UndefinedBehaviorSanitizer (leaks too) and the fuzz
#           targets: every test (the main program's test runs, label realtime, one at a time at
#           the normal priority after the desktop tests, beside the others at a lower one), and
#           beside them the fuzz targets' smoke runs (each replays its corpus and
#           runs a fixed number of inputs, all within one time budget, and fails when it fuzzes
#           nothing);
#   tsan    ThreadSanitizer, the test programs that start threads (label tsan); built beside the
#           asan tests and the fuzz smoke, at a lower priority still, when asan runs too.
# Under the sanitizers a CTest test runs a whole test program, shuffled, from a fresh folder, in
# the order of a seed that changes per run (printed first; SONVARA_TEST_SEED sets it).
# The test programs, the desktop checks and the fuzz runs run watched (cmake/SonvaraRunWhole.py):
# one that hangs, or one of whose tests runs longer than its own limit, is stopped before CTest's
# limit and named, with the test it stood in or the last line it printed.
# The asan build leaves out the benchmark programs (the normal build compiles and links them).
# SONVARA_BUILDS picks them (all three by default). The builds are made for speed: unity
# batches, no debug information (line tables only under the sanitizers, for their reports),
# -O1 under the sanitizers, the test programs' own sources less optimised than the libraries
# they test (-O1, -O0 under the sanitizers) and lld for the g++ builds. The compiler cache
# ignores the tree's folder (scripts/build-settings.sh), so CI's clone reuses what the last run
# here compiled. Each phase prints a line with its wall and CPU time when it ends (a build also
# its cache hits), and all of them again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Test programs at once under the sanitizers, which mostly wait: twice the processors, at most four more.
slots=$(( jobs * 2 < jobs + 4 ? jobs * 2 : jobs + 4 ))
builds=" ${SONVARA_BUILDS:-normal asan tsan} "
sanitizers="$PWD/scripts/sanitizers"
# The compiler cache's settings and the normal build's options, shared with scripts/demo.sh.
source scripts/build-settings.sh
fast=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON)
# lld links the g++ builds; under clang 14 it mislinks the kernels a shared library compiles for
# several processors (target_clones), so the clang build keeps the system linker.
lld=-DSONVARA_LINKER=lld

# Phase times: wall from the clock, CPU from the finished children of this shell (user + sys).
# `times` runs in this shell, not in a subshell (whose children would be none).
summary=()
phase_name=""
cpu_file=$(mktemp)
cpu_now() {
  times > "$cpu_file"
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$cpu_file")
}
phase() {
  phase_name=$1
  phase_wall=$(date +%s.%N)
  cpu_now
  phase_cpu=$cpu
  shift
  "$@"
  phase_line "$phase_name"
  echo "${summary[-1]}"
  phase_name=""
}
phase_line() {
  cpu_now
  summary+=("$(awk -v name="$1" -v w0="$phase_wall" -v w1="$(date +%s.%N)" -v c0="$phase_cpu" -v c1="$cpu" \
    'BEGIN { printf "time: %-16s wall %7.1f s   cpu %8.1f s", name, w1 - w0, c1 - c0 }')${2:-}")
}
# A build phase with the compiler cache's hits over that build (direct and preprocessed hits
# against misses; sources the cache cannot take are left out).
cache_rate() {
  local stats
  stats=$(ccache --print-stats 2>/dev/null) || return 0
  awk '$1 == "direct_cache_hit" { d = $2 } $1 == "preprocessed_cache_hit" { p = $2 }
    $1 == "cache_miss" { m = $2 }
    END { n = d + p + m; printf "   cache hits %5.1f %% (%d direct, %d preprocessed, %d misses)", n ? 100 * (d + p) / n : 0, d, p, m }' <<<"$stats"
}
build_phase() {
  ccache -z >/dev/null 2>&1 || true
  phase "$@"
  local rate
  rate=$(cache_rate)
  summary[-1]+=$rate
  echo "cache: $1$rate"
}
# Work that mostly waits (the desktop checks) or that fills the processors the tests leave idle
# (the tsan build, at a lower priority) runs beside the next phases: `beside NAME COMMAND...`
# starts it, `joined NAME` waits for it, prints its output and its wall time, and ends the run
# when it failed.
declare -A beside_pid beside_log
beside() {
  local name=$1 log
  shift
  log=$(mktemp)
  (
    start=$(date +%s.%N)
    status=0
    "$@" > "$log" 2>&1 || status=$?
    awk -v name="$name" -v w0="$start" -v w1="$(date +%s.%N)" -v s="$status" \
      'BEGIN { printf "time: %-16s wall %7.1f s   (beside other phases)%s", name, w1 - w0, s ? " (stopped: failed)" : "" }' \
      > "$log.time"
    exit $status
  ) &
  beside_pid[$name]=$!
  beside_log[$name]=$log
}
joined() {
  local name=$1 status=0 log=${beside_log[$1]}
  wait "${beside_pid[$name]}" || status=$?
  unset "beside_pid[$name]"
  cat "$log"
  summary+=("$(cat "$log.time")")
  echo "${summary[-1]}"
  rm -f "$log" "$log.time"
  if [ "$status" -ne 0 ]; then
    echo "$name failed (exit code $status)." >&2
    exit "$status"
  fi
}
print_summary() {
  local status=$?
  # Work still running beside a phase that failed is stopped.
  local pid
  for pid in "${beside_pid[@]}"; do
    pkill -TERM -P "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -z "$phase_name" ] || phase_line "$phase_name" " (stopped: failed)"
  if [ ${#summary[@]} -gt 0 ]; then
    echo "== time per phase ($jobs jobs) =="
    printf '%s\n' "${summary[@]}"
    cpu_now
    awk -v w="$SECONDS" -v c="$cpu" 'BEGIN { printf "time: %-16s wall %7.1f s   cpu %8.1f s\n", "total", w, c }'
  fi
  rm -f "$cpu_file"
  exit $status
}
trap print_summary EXIT

# Tests write only into temporary folders: the tree holds the same files at the end as at the
# start (build folders and the compiler's caches aside).
tree_files() { git status --porcelain --untracked-files=all --ignored -- . ':(exclude,glob)build*/**' ':(exclude).cache' 2>/dev/null || true; }
tree_before=$(tree_files)
check_tree() {
  local after
  after=$(tree_files)
  if [ "$after" != "$tree_before" ]; then
    echo "The tests changed the tree:" >&2
    diff <(echo "$tree_before") <(echo "$after") | grep '^[<>]' >&2
    return 1
  fi
}

# The order the sanitizer builds shuffle each test program's tests to: a new seed per run (1 to
# 99999, GoogleTest's range), printed here and with every failure; SONVARA_TEST_SEED=N bash
# scripts/test.sh repeats a run's order.
export SONVARA_TEST_SEED=${SONVARA_TEST_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}
echo "test order: seed $SONVARA_TEST_SEED (SONVARA_TEST_SEED=$SONVARA_TEST_SEED repeats it)"

phase "install deps" bash scripts/install-deps.sh
# Every C and C++ file is formatted (scripts/check-format.sh), checked before the builds so that a
# failure shows at once.
phase "format" bash scripts/check-format.sh

if [[ $builds == *" normal "* ]]; then
  build=${BUILD_DIR:-build}
  phase "normal configure" cmake -S . -B "$build" "${normal_options[@]}"
  build_phase "normal build" cmake --build "$build" -j "$jobs"
  # Every batched source compiles on its own too (those changed since they last did).
  phase "standalone" python3 scripts/check-standalone.py "$build" -j "$jobs"
  # The tests run once, whole and shuffled, under the sanitizers; the normal build runs them only
  # without those: each program whole in three shuffled orders (label whole), then one by one.
  if [[ $builds != *" asan "* ]]; then
    phase "whole programs" ctest --test-dir "$build" -L whole -j "$jobs" --output-on-failure --timeout 900
    phase "normal tests" ctest --test-dir "$build" -LE 'whole|desktop|fakeclock' -j "$jobs" --output-on-failure --timeout 600
  fi
  # The tests that run this build's programs under libfaketime (label fakeclock) always: the
  # sanitizer builds skip them (a preloaded fake clock deadlocks the sanitizer's allocator).
  phase "fake-clock tests" ctest --test-dir "$build" -L fakeclock -j "$jobs" --output-on-failure --timeout 600
  # The desktop tests (label desktop, only in this build) always: the three programs on window
  # sessions of their own, checked on their screenshots (in $build/desktop-screenshots/). At most
  # four sessions at once (two processors each): with seven, a program's first window at times
  # took longer than the checks wait.
  desktop=(ctest --test-dir "$build" -L desktop -j "$(( jobs < 8 ? jobs : 8 ))" --output-on-failure --timeout 600)
  if [[ $builds == *" asan "* ]]; then
    # The desktop checks mostly wait on the programs' windows: they run while the asan build
    # compiles at a lower priority.
    beside "desktop tests" "${desktop[@]}"
  else
    phase "desktop tests" "${desktop[@]}"
  fi
fi

tsan=${TSAN_BUILD_DIR:-build-tsan}
# The tsan build (configured and built; "nice -n 10" in front when it runs beside the tests).
tsan_build() {
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS CC CXX
  # (Each step returns its failure: beside the tests this runs where errexit does not hold.)
  cmake -S . -B "$tsan" "${fast[@]}" "$lld" -DSONVARA_SANITIZE=thread \
    -DSONVARA_DEBUG_INFO=lines -DSONVARA_OPTIMIZE=1 -DSONVARA_TEST_OPTIMIZE=0 -DSONVARA_TEST_UNIT=program || return
  ccache -z >/dev/null 2>&1 || true
  "$@" cmake --build "$tsan" -j "$jobs" --target tsan-tests || return
  echo "cache: tsan build$(cache_rate)"
}

# The asan build's test runs, after the desktop checks (when they run beside): the desktop job
# writes its time file last.
test_runs() {
  local desktop=${beside_log[desktop tests]:-}
  if [ -n "$desktop" ] && [ -n "${beside_pid[desktop tests]:-}" ]; then
    while [ ! -e "$desktop.time" ]; do sleep 1; done
  fi
  ctest --test-dir "$asan" -L realtime -j 1 --output-on-failure --timeout 900
}

if [[ $builds == *" asan "* ]]; then
  asan=${ASAN_BUILD_DIR:-build-asan}
  # The build runs the test programs too (to list their tests), so the options hold for it.
  # clang 14's __tls_get_addr interceptor takes some dynamic TLS blocks for old glibc ones and
  # reads a wrong range from them; LeakSanitizer's tracer then crashes at exit now and then.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
  export CC=clang-14 CXX=clang++-14
  phase "asan configure" cmake -S . -B "$asan" "${fast[@]}" -DSONVARA_LINKER= -DSONVARA_FUZZ=ON -DSONVARA_BENCHMARKS=OFF \
    -DSONVARA_DEBUG_INFO=lines -DSONVARA_OPTIMIZE=1 -DSONVARA_TEST_OPTIMIZE=0 -DSONVARA_TEST_UNIT=program
  build_phase "asan build" nice -n 10 cmake --build "$asan" -j "$jobs"
  # The test programs' lists of tests are made once here: at the first CTest run after a build
  # each CTest run writes them, and three start at once below (they wrote the same files twice
  # over).
  ctest --test-dir "$asan" -N > /dev/null
  # The test runs of the main program (label realtime) play in real time: one at a time, at the
  # normal priority, once the desktop checks are over, beside the other sanitizer tests, which
  # run at a lower priority (the test programs stay in this run's session, so the nice values
  # hold between them: see cmake/SonvaraRunWhole.py).
  beside "test runs" test_runs
  # The sanitizer tests keep about half the processors busy (they wait on programs, databases
  # and sockets): twice as many run at once as there are processors (at most four more), and the
  # tsan build runs beside them and the fuzz smoke, at a lower priority still.
  if [[ $builds == *" tsan "* ]]; then
    beside "tsan build" tsan_build nice -n 15
  fi
  # The fuzz smoke runs beside them too, a quarter as many at once as there are processors: each
  # target fuzzes for its share of a fixed time, so it costs what the tests leave over.
  beside "fuzz smoke" nice -n 10 ctest --test-dir "$asan" -L fuzz -j "$(( jobs < 4 ? 1 : jobs / 4 ))" \
    --output-on-failure --timeout 900
  phase "asan tests" nice -n 10 ctest --test-dir "$asan" -LE 'fuzz|realtime' -j "$slots" --output-on-failure --timeout 900
  joined "fuzz smoke"
  [ -z "${beside_pid[desktop tests]:-}" ] || joined "desktop tests"
  joined "test runs"
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS CC CXX
fi

if [[ $builds == *" tsan "* ]]; then
  if [ -n "${beside_pid[tsan build]:-}" ]; then
    joined "tsan build"
  else
    build_phase "tsan build" tsan_build
  fi
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$sanitizers/tsan.supp"
  phase "tsan tests" ctest --test-dir "$tsan" -L tsan -j "$slots" --output-on-failure --timeout 900
  unset TSAN_OPTIONS
fi
# At the end, the tree holds what it held at the start.
phase "tree check" check_tree
