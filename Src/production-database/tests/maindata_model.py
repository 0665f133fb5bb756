#!/usr/bin/python3
"""An independent model of the MainData writer, for the tests.

Arguments: the repair threshold, the serial length, 1 or 0 for the TimeOfNextMeasurement
column, then one measurement per argument as "serial|type|utc seconds|offset minutes|property".
The measurements arrive in that order and get the identities 1, 2, ... Prints one row per line,
ordered by identity: "ident|serial|ordinal|thislast|property|time of next measurement", the
last field empty when unset, times as local "YYYY-MM-DD hh:mm:ss".

The rules: a group is the rows of one serial (cut to the serial length) and type; an arrival gets
the group's highest ordinal plus one; ThisLast marks the group's latest row (by instant, then by
identity). A group of fewer than ten rows is renumbered in time order and, with a threshold of 0
or more, marked 1 up to the first row whose interval from its predecessor holds more rows of the
whole table than the threshold, 2 from there on. In a larger group the new row keeps its ordinal;
it is marked 2 when the row before it has 2 or the interval holds more rows than the threshold,
and a 2 passes on to the rows after it. The time of the next measurement is the time of the
group's row with the next ordinal.
"""
import datetime
import sys


def local_text(utc, offset):
    moment = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=utc + offset * 60)
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def main(argv):
    threshold = int(argv[0])
    serial_length = int(argv[1])
    has_next = argv[2] == "1"
    rows = []
    for ident, text in enumerate(argv[3:], start=1):
        serial, kind, utc, offset, prop = text.split("|")
        row = dict(ident=ident, serial=serial[:serial_length], type=int(kind), utc=int(utc),
                   offset=int(offset), property=int(prop), next=None)
        group = [r for r in rows if (r["serial"], r["type"]) == (row["serial"], row["type"])]
        row["ordinal"] = max([r["ordinal"] for r in group], default=0) + 1
        rows.append(row)
        group.append(row)
        order = sorted(group, key=lambda r: (r["utc"], r["ident"]))
        for r in group:
            r["thislast"] = 0
        order[-1]["thislast"] = 1

        def between(a, b):
            return sum(1 for r in rows if a["utc"] <= r["utc"] <= b["utc"])

        if len(group) < 10:
            repair = 1
            for place, r in enumerate(order, start=1):
                r["ordinal"] = place
                if threshold >= 0:
                    if place > 1 and repair == 1 and between(order[place - 2], r) > threshold:
                        repair = 2
                    r["property"] = repair
        elif threshold >= 0:
            at = order.index(row)
            mark = 1
            if at > 0:
                before = order[at - 1]
                if before["property"] == 2 or between(before, row) > threshold:
                    mark = 2
            row["property"] = mark
            if mark == 2:
                for r in group:
                    if r["utc"] > row["utc"]:
                        r["property"] = 2
        if has_next:
            by_ordinal = {r["ordinal"]: r for r in group}
            for r in group:
                following = by_ordinal.get(r["ordinal"] + 1)
                if following is not None:
                    r["next"] = local_text(following["utc"], following["offset"])
    for r in rows:
        print("%d|%s|%d|%d|%d|%s" % (r["ident"], r["serial"], r["ordinal"], r["thislast"], r["property"],
                                     r["next"] or ""))


if __name__ == "__main__":
    main(sys.argv[1:])
