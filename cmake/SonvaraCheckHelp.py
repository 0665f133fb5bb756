#!/usr/bin/env python3
"""Checks a program's command line as a user meets it, without a display:

    SonvaraCheckHelp.py PROGRAM

-h, -help and --help each print a usage that names the program on the standard output, within
20 seconds, with exit code 0; an option it does not know ends it with exit code 2 and a message
naming the option; the usage speaks of this system on Linux (no Windows batch files, scheduled
tasks or names of other programs).
"""
import os
import re
import subprocess
import sys

LIMIT = 20
# Words of another system, or another program's name.
FOREIGN = [r"\bbatch file", r"scheduled task", r"\bWindows\b(?! of)", r"\.bat\b", r"(?<!Hollet)InboxHost\b", r"\.exe\b"]
UNKNOWN = "--no-such-option"


def run(program, argument):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    try:
        done = subprocess.run([program, argument], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=LIMIT, env=environment, cwd="/")
    except subprocess.TimeoutExpired:
        return None, "", ""
    return done.returncode, done.stdout, done.stderr


def main():
    program = sys.argv[1]
    name = os.path.basename(program)
    problems = []
    for option in ("-h", "-help", "--help"):
        code, out, err = run(program, option)
        if code is None:
            problems.append(f"{name} {option}: still running after {LIMIT} s")
            continue
        if code != 0:
            problems.append(f"{name} {option}: exit code {code}, not 0 ({(err or out).strip()[:200]!r})")
        if name not in out:
            problems.append(f"{name} {option}: the standard output does not name the program: {out[:200]!r}")
        for pattern in FOREIGN:
            found = re.search(pattern, out)
            if found:
                problems.append(f"{name} {option}: the usage speaks of {found.group(0)!r}")
    code, out, err = run(program, UNKNOWN)
    if code != 2:
        problems.append(f"{name} {UNKNOWN}: exit code {code}, not 2")
    if UNKNOWN not in err:
        problems.append(f"{name} {UNKNOWN}: the error output does not name the option: {err[:200]!r}")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{name}: -h, -help and --help print the usage (exit code 0), {UNKNOWN} is refused (exit code 2)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
