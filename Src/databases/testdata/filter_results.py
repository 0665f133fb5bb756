#!/usr/bin/env python3
"""The measurements that query criteria select, worked out from the main rows of
make_results.py (CSV) without any database, as the query side's criteria are described:

    filter_results.py ROWS.csv NOW CRITERIA.json

Prints the matching identities, ascending, one a line. Times are local (TZ); "n days back" is
n calendar days, also across a change of daylight saving time.
"""
import csv
import json
import re
import sys
import time


def local(seconds):
    return time.localtime(seconds)


def make(y, mo, d, h, mi, s):
    return time.mktime((y, mo, d, h, mi, s, 0, 0, -1))


def days_back(t, n):
    """A (y, mo, d, h, mi, s) tuple n calendar days earlier."""
    y, mo, d, h, mi, s = t
    moved = local(make(y, mo, d - n, h, mi, s))
    return (moved.tm_year, moved.tm_mon, moved.tm_mday, h, mi, s) if moved.tm_year >= 1970 else (1970, 1, 1, 0, 0, 0)


def weekday(t):  # Sunday 0
    return (local(make(*t)).tm_wday + 1) % 7


def window(c, now):
    today = local(now)
    start = (today.tm_year, today.tm_mon, today.tm_mday, 0, 0, 0)
    end = (today.tm_year, today.tm_mon, today.tm_mday, 23, 59, 59)
    sel, n = c["time"], c["count"]
    first, second = local(c["first"]), local(c["second"])
    if sel == 1:
        start, end = days_back(start, 1), days_back(end, 1)
    elif sel == 2:
        if weekday(start) == 0:
            start = days_back(start, 1)
        start = start[:3] + (12, 0, 0)
        start = days_back(start, weekday(start))
    elif sel == 3:
        if weekday(end) == 0:
            end = days_back(end, 1)
        end = end[:3] + (12, 0, 0)
        end = days_back(end, weekday(end))
        start = days_back(end, 7)
    elif sel == 4:
        start = (start[0], start[1], 1, 0, 0, 0)
    elif sel == 5:
        y, mo = start[0], start[1] - 2
        if mo < 1:
            y, mo = y - 1, mo + 12
        start = (y, mo, 1, 0, 0, 0)
    elif sel == 6:
        start = (start[0], 1, 1, 0, 0, 0)
    elif sel == 7:
        start = days_back(start, n)
    elif sel == 8:
        start = days_back(start, 7 * n)
    elif sel == 9:
        start = (first.tm_year, first.tm_mon, first.tm_mday, 0, 0, 0)
        end = (second.tm_year, second.tm_mon, second.tm_mday, 23, 59, 59)
    elif sel == 10:
        start = tuple(first[:6])
        end = tuple(second[:6])
    elif sel == 11:
        start = (1970, 1, 1, 0, 0, 0)
    elif sel == 12:
        start = (1970, 1, 1, 0, 0, 0)
        end = tuple(second[:6])
    elif sel == 13:
        start = tuple(first[:6])
    return "%04d-%02d-%02d %02d:%02d:%02d" % start, "%04d-%02d-%02d %02d:%02d:%02d" % end


def like(pattern, text):
    expression = "".join(".*" if ch == "%" else "." if ch == "_" else re.escape(ch) for ch in pattern)
    return re.fullmatch(expression, text, re.IGNORECASE | re.DOTALL) is not None


def active(ids):
    return bool(ids) and -1 not in ids


def main():
    rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8")))
    now = int(sys.argv[2])
    c = json.load(open(sys.argv[3], encoding="utf-8"))
    start, end = window(c, now)
    chosen = []
    for r in rows:
        if not r["Time"] or not start <= r["Time"] <= end:
            continue
        ok = True
        for key, column in (("types", "Type"), ("benches", "TestBench"), ("baseTypes", "BaseType"),
                            ("results", "Result"), ("kinds", "TestKind")):
            if active(c[key]) and int(r[column]) not in c[key]:
                ok = False
        if active(c["bits"]):
            mask = 0
            for b in c["bits"]:
                mask |= 1 << (b % 32)
            if int(r["Property"]) & 0xFFFFFFFF & mask == 0:
                ok = False
        modes = [int(m) for m in r["Modes"].split(";") if m]
        if active(c["modes"]) and not set(modes) & set(c["modes"]):
            ok = False
        if c["repetition"] == 0 and r["ThisLast"] != "1":
            ok = False
        if c["repetition"] == 1 and r["Ordinal"] != "1":
            ok = False
        if c["serial"] and not like("%" + c["serial"] + "%", r["Serial"]):
            ok = False
        info = dict(tuple(map(int, p.split(":"))) for p in r["Info"].split(";") if p)
        for key, values in c["info"]:
            if key >= 0 and values and info.get(key) not in values:
                ok = False
        if c["free"] and not eval(c["free"], {}, {"row": r}):
            ok = False
        if ok:
            chosen.append(r)
    sel = c["time"]
    if sel < 0 or sel > 10:
        if sel in (11, 12):
            chosen.sort(key=lambda r: r["Time"], reverse=True)
        elif sel == 13:
            chosen.sort(key=lambda r: r["Time"])
        chosen = chosen[:c["count"] & 0xFFFFFFFF]
    for ident in sorted(int(r["PkIdent"]) for r in chosen):
        print(ident)


if __name__ == "__main__":
    main()
