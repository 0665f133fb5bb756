#!/usr/bin/env python3
"""Runs every test of a GoogleTest program in one process, once per seed in the order that seed
shuffles them to, each time from a fresh temporary working folder; fails when a run fails or
leaves a file in that folder. A failure shows the output of the failed tests only (or, when the
program died, its last lines), then one line per failed run.

    SonvaraRunWhole.py [--seeds 7,11,23] [--executor "a|b|..."] [--time-limit SECONDS]
                       [--test-time-limit SECONDS] [--test-time-limits "Suite.Test=S,Suite.*=S"]
                       [--gtest-filter FILTER] PROGRAM
    SonvaraRunWhole.py --as-is --name NAME [--time-limit SECONDS] [--quiet-limit SECONDS]
                       [--test-time-limit ...] [--test-time-limits ...] [--fuzz] COMMAND [ARG...]

Without --seeds the seed is SONVARA_TEST_SEED's (scripts/test.sh sets a new one per run and
prints it; the same value repeats that order), else 1.

Each run also gets a fresh home folder (HOME) and fails when it leaves a file there. A run that
outlasts the time limit, or one of whose tests runs longer than its own limit (the test time
limit, or the one --test-time-limits gives a name or a name ending in '*'), is stopped with
everything it started and reported with its last lines and the test it stood in. A passing run
names its longest test.

--as-is runs any test command (a GoogleTest suite, a check script, a fuzz target) as CTest gave
it: in its working folder, unshuffled, with its environment, its output passed on whole and its
exit code kept. The same limits stop it, and --quiet-limit stops a command that prints nothing
for that long; a stopped command is named (NAME, the CTest test), with the test it stood in or
the last line it printed. --fuzz also fails a libFuzzer run that fuzzes nothing: one that found
no interesting input in its corpus, or whose start reports no coverage.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TAIL_LINES = 200
# Variables that point at folders of the user's (the secret key too): a run goes without them.
USER_FOLDER_VARIABLES = ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "SONVARA_SECRET_KEY")


def failed_sections(lines, names):
    """The lines from each failed test's RUN line to its FAILED line."""
    sections = []
    for name in names:
        start = next((i for i, line in enumerate(lines) if line == f"[ RUN      ] {name}"), None)
        if start is None:
            continue
        end = next((i for i in range(start + 1, len(lines)) if re.match(rf"\[  FAILED  \] {re.escape(name)}[ ,]", lines[i])), None)
        sections.append("\n".join(lines[start:(end + 1 if end is not None else len(lines))]))
    return sections


RUN_LINE = re.compile(r"^\[ RUN      \] (\S+)")
END_LINE = re.compile(r"^\[ +(?:OK|FAILED|SKIPPED) +\] (\S+)")
DURATION = re.compile(r"^\[ +OK +\] (\S+) \((\d+) ms\)")


class TestLimits:
    """The time limit of each test: the first pattern that names it, else the default."""

    def __init__(self, default, patterns):
        self.default = default
        self.patterns = []
        for item in filter(None, (patterns or "").split(",")):
            name, _, seconds = item.rpartition("=")
            if not name:
                raise SystemExit(f"--test-time-limits: '{item}' is not NAME=SECONDS")
            self.patterns.append((name, float(seconds)))

    def of(self, test):
        for name, seconds in self.patterns:
            if test == name or (name.endswith("*") and test.startswith(name[:-1])):
                return seconds
        return self.default


def stop_group(child):
    """SIGTERM, then SIGKILL, to the child and everything it started (database servers)."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(child.pid, sig)
        except ProcessLookupError:
            return
        try:
            child.wait(timeout=10)
            return
        except subprocess.TimeoutExpired:
            continue


def run_limited(command, folder, limit, test_limits, environment, quiet_limit=None):
    """Output, exit code, why it was stopped (None when it ended by itself) and the longest test
    (name, seconds). The output is read as it comes, so a test that stops making progress is
    found while the others' time goes on."""
    # Python children write their lines as they come, not when their buffer fills.
    environment = dict(environment, PYTHONUNBUFFERED="1")
    # A process group of its own, to stop it with everything it started; but the caller's session:
    # a new session is a scheduling group of its own (autogroup), which takes an equal share of
    # the processors whatever the nice value the run was started with.
    child = subprocess.Popen(command, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, process_group=0)
    chunks = []
    state = {"test": None, "since": 0.0, "longest": (None, 0.0), "heard": time.monotonic(), "last": None}
    lock = threading.Lock()

    def read():
        for line in iter(child.stdout.readline, b""):
            text = line.decode("utf-8", "replace")
            with lock:
                chunks.append(line)
                state["heard"] = time.monotonic()
                if text.strip():
                    state["last"] = text.strip()
                begun = RUN_LINE.match(text)
                if begun:
                    state["test"], state["since"] = begun.group(1), time.monotonic()
                elif END_LINE.match(text):
                    state["test"] = None
                    done = DURATION.match(text)
                    if done and int(done.group(2)) / 1000 > state["longest"][1]:
                        state["longest"] = (done.group(1), int(done.group(2)) / 1000)

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    started = time.monotonic()
    stopped = None
    while True:
        # Back as soon as the child ends: a short test is not held up by the watch.
        try:
            child.wait(timeout=0.5)
            break
        except subprocess.TimeoutExpired:
            pass
        now = time.monotonic()
        with lock:
            test, since, heard, last = state["test"], state["since"], state["heard"], state["last"]
        if limit is not None and now - started > limit:
            stopped = f"stopped after {limit:g} s; running: {test or 'no test begun'}"
        elif test is not None and now - since > test_limits.of(test):
            stopped = f"stopped: {test} ran longer than its {test_limits.of(test):g} s"
        elif quiet_limit is not None and now - heard > quiet_limit:
            standing = f"; running: {test}" if test else ""
            stopped = f"stopped: printed nothing for {quiet_limit:g} s{standing}; its last line: {last or 'none'}"
        if stopped:
            stop_group(child)
            break
    child.wait()
    reader.join(timeout=10)
    with lock:
        return b"".join(chunks), child.returncode, stopped, state["longest"]


NO_INTERESTING_INPUTS = "ERROR: no interesting inputs were found"
INITED = re.compile(r"^#\d+\s+INITED\b(.*)$", re.MULTILINE)


def fuzzes_nothing(output):
    """Why a libFuzzer run fuzzed nothing, or None when it did."""
    if NO_INTERESTING_INPUTS in output:
        return "found no interesting input: the fuzzer saw no coverage of the code it runs"
    inited = INITED.search(output)
    if inited is None:
        return "never began to fuzz (no INITED line)"
    # libFuzzer leaves the coverage out of the line when there is none.
    coverage = re.search(r"\bcov: (\d+)", inited.group(1))
    if coverage is None or int(coverage.group(1)) == 0:
        return "began with no coverage (" + " ".join(inited.group(0).split()) + ")"
    return None


def run_as_is(args, test_limits):
    """Runs the command in the current folder; its output, then a line naming it when it was
    stopped or fuzzed nothing. Its exit code, or 1 for those."""
    name = args.name or args.program
    executor = [part for part in args.executor.split("|") if part]
    command = executor + [args.program] + args.arguments
    output, returncode, stopped, _ = run_limited(command, os.getcwd(), args.time_limit, test_limits,
                                                 dict(os.environ), args.quiet_limit)
    output = output.decode("utf-8", "replace")
    sys.stdout.write(output)
    if stopped:
        print(f"{name}: {stopped}")
        return 1
    # A run that stops on a finding has found something; one that stops on finding nothing has not.
    if args.fuzz and (returncode == 0 or NO_INTERESTING_INPUTS in output):
        why = fuzzes_nothing(output)
        if why:
            print(f"{name}: fuzzes nothing: {why}")
            return 1
    return returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seeds", default=os.environ.get("SONVARA_TEST_SEED") or "1")
    parser.add_argument("--executor", default="")
    parser.add_argument("--time-limit", type=float, default=None)
    parser.add_argument("--test-time-limit", type=float, default=float("inf"))
    parser.add_argument("--test-time-limits", default="")
    parser.add_argument("--gtest-filter", default=None)
    parser.add_argument("--as-is", action="store_true")
    parser.add_argument("--name", default=None)
    parser.add_argument("--quiet-limit", type=float, default=None)
    parser.add_argument("--fuzz", action="store_true")
    parser.add_argument("program")
    parser.add_argument("arguments", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    test_limits = TestLimits(args.test_time_limit, args.test_time_limits)
    if args.as_is:
        return run_as_is(args, test_limits)
    if args.arguments:
        parser.error(f"arguments after the program need --as-is: {' '.join(args.arguments)}")
    longest = (None, 0.0)
    executor = [part for part in args.executor.split("|") if part]
    problems = []
    for seed in args.seeds.split(","):
        folder = tempfile.mkdtemp(prefix="sonvara-whole-")
        # A home of its own: a test that writes into the user's home is found too.
        home = tempfile.mkdtemp(prefix="sonvara-home-")
        environment = {name: value for name, value in os.environ.items() if name not in USER_FOLDER_VARIABLES}
        environment["HOME"] = home
        try:
            command = executor + [args.program, "--gtest_shuffle", f"--gtest_random_seed={seed}"]
            if args.gtest_filter:
                command.append(f"--gtest_filter={args.gtest_filter}")
            output, returncode, stopped, slowest = run_limited(command, folder, args.time_limit, test_limits,
                                                               environment)
            if slowest[1] > longest[1]:
                longest = slowest
            left = sorted(os.listdir(folder))
            written = sorted(os.path.relpath(os.path.join(root, name), home)
                             for root, _, names in os.walk(home) for name in names)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
            shutil.rmtree(home, ignore_errors=True)
        output = output.decode("utf-8", "replace")
        if stopped:
            lines = output.splitlines()
            print("\n".join(lines[-TAIL_LINES:]))
            problems.append(f"seed {seed}: {stopped}")
        elif returncode != 0:
            lines = output.splitlines()
            names = list(dict.fromkeys(re.findall(r"^\[  FAILED  \] ([\w/.]+)(?:, where .*)? \(\d+ ms\)$", output, re.MULTILINE)))
            if names:
                print("\n\n".join(failed_sections(lines, names)))
            else:
                print("\n".join(lines[-TAIL_LINES:]))
            problems.append(f"seed {seed}: exit {returncode}; failed: {', '.join(names) or 'no test finished'}")
        if written:
            problems.append(f"seed {seed}: wrote into the home folder: {', '.join(written)}")
        if left:
            problems.append(f"seed {seed}: left in the working folder: {', '.join(left)}")
    if problems:
        print(f"{args.program} run whole and shuffled:\n" + "\n".join(problems))
        return 1
    slowest = f" (longest test: {longest[0]}, {longest[1]:.1f} s)" if longest[0] else ""
    print(f"{args.program}: passed whole with the seeds {args.seeds}{slowest}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
