#!/usr/bin/env python3
"""Runs every test of a GoogleTest program in one process, once per seed in the order that seed
shuffles them to, each time from a fresh temporary working folder; fails when a run fails or
leaves a file in that folder. A failure shows the output of the failed tests only (or, when the
program died, its last lines), then one line per failed run.

    SonvaraRunWhole.py [--seeds 7,11,23] [--executor "a|b|..."] PROGRAM
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

TAIL_LINES = 200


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seeds", default="7,11,23")
    parser.add_argument("--executor", default="")
    parser.add_argument("program")
    args = parser.parse_args()
    executor = [part for part in args.executor.split("|") if part]
    problems = []
    for seed in args.seeds.split(","):
        folder = tempfile.mkdtemp(prefix="sonvara-whole-")
        try:
            run = subprocess.run(executor + [args.program, "--gtest_shuffle", f"--gtest_random_seed={seed}"],
                                 cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            left = sorted(os.listdir(folder))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        output = run.stdout.decode("utf-8", "replace")
        if run.returncode != 0:
            lines = output.splitlines()
            names = list(dict.fromkeys(re.findall(r"^\[  FAILED  \] ([\w/.]+)(?:, where .*)? \(\d+ ms\)$", output, re.MULTILINE)))
            if names:
                print("\n\n".join(failed_sections(lines, names)))
            else:
                print("\n".join(lines[-TAIL_LINES:]))
            problems.append(f"seed {seed}: exit {run.returncode}; failed: {', '.join(names) or 'no test finished'}")
        if left:
            problems.append(f"seed {seed}: left in the working folder: {', '.join(left)}")
    if problems:
        print(f"{args.program} run whole and shuffled:\n" + "\n".join(problems))
        return 1
    print(f"{args.program}: passed whole with the seeds {args.seeds}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
