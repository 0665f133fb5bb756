#!/usr/bin/python3
"""Checks the log files of a folder: names, UTF-8 and time stamps.

Arguments: folder, stamp kind (time, time-ms, date, date-ms), the expected stamp values
("YYYY-MM-DD HH:MM:SS.mmm"). Prints one line per file, sorted: name, number of stamped lines,
number of lines. Exits with 1 at the first file or line that breaks a rule.
"""
import os
import re
import sys

TABS = "Communication|Internal messages|Test results|Parameter data base|Debugging"
LIVE = re.compile(r"^Output-Log(?: (?:%s))? (?:\S+ )*\.txt$" % TABS)
ARCHIVE = re.compile(r"^Output-Log(?: (?:%s))? (?:\S+ )*_\d{4}-\d{2}-\d{2} \d{2}\.\d{2}(?: \(\d+\))?\.txt$" % TABS)


def stamp_pattern(kind, expected):
    date, time = expected.split(" ")
    hms, ms = time.split(".")
    pattern = re.escape(hms)
    if kind.endswith("ms"):
        pattern += r"\." + re.escape(ms)
    if kind.startswith("date"):
        pattern = re.escape(date) + " " + pattern
    return re.compile("^" + pattern + " ")


def main():
    folder, kind, expected = sys.argv[1:4]
    stamp = stamp_pattern(kind, expected)
    any_stamp = re.compile(r"^(\d{4}-\d{2}-\d{2} )?\d{2}:\d{2}:\d{2}(\.\d{3})? ")
    for name in sorted(os.listdir(folder)):
        if not (LIVE.match(name) or ARCHIVE.match(name)):
            print("bad name: %r" % name)
            return 1
        with open(os.path.join(folder, name), "rb") as f:
            text = f.read().decode("utf-8")
        lines = text.splitlines()
        stamped = 0
        for line in lines:
            if any_stamp.match(line):
                if not stamp.match(line):
                    print("bad stamp in %s: %r" % (name, line))
                    return 1
                stamped += 1
        print("%s|%d|%d" % (name, stamped, len(lines)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
