#!/usr/bin/python3
"""Sums up a test run in its project folder: the objects the command centre inserted, the
answers of "Result", the archives written and the warnings of the output logs.
    summary.py PROJECT
"""
import glob
import os
import re
import sys


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def main(folder):
    logs = "".join(read(p) for p in sorted(glob.glob(os.path.join(folder, "Output-Log*.txt"))))
    stderr = read(os.path.join(folder, "Sonvara-stderr.txt"))
    text = logs + stderr
    inserts = re.findall(r"Insert: ([^\s|]+)\|(\S+)", text)
    results = re.findall(r"Result: (\d)", text)
    print("Objects sent: %s" % (", ".join("%s (%s)" % (s, t) for t, s in inserts) or "none"))
    print("Result answers: %s" % (", ".join(results) or "none"))
    archives = sorted(glob.glob(os.path.join(folder, "**", "*.mzq"), recursive=True))
    print("Archives: %s" % (", ".join(os.path.relpath(a, folder) for a in archives) or "none"))
    warnings = [line for line in stderr.splitlines() if line.strip()]
    print("Reports on stderr: %d lines" % len(warnings))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
