#!/usr/bin/env python3
"""Runs every test of a GoogleTest program in one process, once per seed in the order that seed
shuffles them to, each time from a fresh temporary working folder; fails when a run fails or
leaves a file in that folder. A failure shows the output of the failed tests only (or, when the
program died, its last lines), then one line per failed run.

    SonvaraRunWhole.py [--seeds 7,11,23] [--executor "a|b|..."] [--time-limit SECONDS] PROGRAM

Without --seeds the seed is SONVARA_TEST_SEED's (scripts/test.sh sets a new one per run and
prints it; the same value repeats that order), else 1.

Each run also gets a fresh home folder (HOME) and fails when it leaves a file there. A run that
outlasts the time limit is stopped and reported with its last lines, which name the test it
stood in.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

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


def run_limited(command, folder, limit, environment):
    """Output and exit code of the command; the code is None when it outlasted the limit, after
    which it and everything it started (database servers) get SIGTERM, then SIGKILL."""
    child = subprocess.Popen(command, cwd=folder, env=environment, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, start_new_session=True)
    try:
        output, _ = child.communicate(timeout=limit)
        return output, child.returncode
    except subprocess.TimeoutExpired:
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(child.pid, sig)
            except ProcessLookupError:
                pass
            try:
                output, _ = child.communicate(timeout=10)
                return output, None
            except subprocess.TimeoutExpired:
                continue
        return b"", None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seeds", default=os.environ.get("SONVARA_TEST_SEED") or "1")
    parser.add_argument("--executor", default="")
    parser.add_argument("--time-limit", type=float, default=None)
    parser.add_argument("program")
    args = parser.parse_args()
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
            output, returncode = run_limited(command, folder, args.time_limit, environment)
            left = sorted(os.listdir(folder))
            written = sorted(os.path.relpath(os.path.join(root, name), home)
                             for root, _, names in os.walk(home) for name in names)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
            shutil.rmtree(home, ignore_errors=True)
        output = output.decode("utf-8", "replace")
        if returncode is None:
            lines = output.splitlines()
            print("\n".join(lines[-TAIL_LINES:]))
            running = next((line[len("[ RUN      ] "):] for line in reversed(lines) if line.startswith("[ RUN      ] ")), None)
            problems.append(f"seed {seed}: stopped after {args.time_limit:g} s; running: {running or 'no test begun'}")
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
    print(f"{args.program}: passed whole with the seeds {args.seeds}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
