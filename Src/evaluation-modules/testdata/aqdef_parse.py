#!/usr/bin/python3
"""Reads a .dfq file by the K-field syntax and checks it: every line "Kdddd[/n] value" ending in
CR LF, no byte-order mark, Windows-1252 text; K0100 equals the number of characteristics; each
characteristic n has the nine fields K0001, K0002, K2001 (= n), K2002, K2110, K2111, K2120,
K2121, K2142; K0002 is 0 or 255 (255: value, limits and flags 0); K0001, K2110 and K2111 are
numbers; K0004/0 is a date and time "yyyy-mm-dd/hh:mm:ss"; the header precedes the
characteristics. Prints the fields as "key=value" lines, or "ERROR ..." and exits 1.

    aqdef_parse.py FILE.dfq
"""
import re
import sys
from datetime import datetime

NINE = ["K0001", "K0002", "K2001", "K2002", "K2110", "K2111", "K2120", "K2121", "K2142"]


def fail(message):
    print("ERROR " + message)
    sys.exit(1)


def main():
    data = open(sys.argv[1], "rb").read()
    if data.startswith(b"\xef\xbb\xbf"):
        fail("byte-order mark")
    if data and not data.endswith(b"\r\n"):
        fail("last line without CR LF")
    text = data.decode("cp1252")
    lines = text.split("\r\n")[:-1]
    fields = {}
    order = []
    for line in lines:
        if "\r" in line or "\n" in line:
            fail("bare CR or LF in %r" % line)
        m = re.fullmatch(r"(K\d{4})(?:/(\d+))? (.*)", line, re.S)
        if not m:
            fail("not a K field: %r" % line)
        key = (m.group(1), int(m.group(2)) if m.group(2) is not None else None)
        if key in fields:
            fail("duplicate %r" % (key,))
        fields[key] = m.group(3)
        order.append(key)
    count = int(fields.get(("K0100", None), "x") if fields.get(("K0100", None), "").isdigit() else fail("K0100"))
    first_char = next((i for i, k in enumerate(order) if k[0] in NINE and k[1] is not None and k[1] >= 1), len(order))
    if any(k[0] not in NINE or k[1] is None for k in order[first_char:]):
        fail("header field among the characteristics")
    for n in range(1, count + 1):
        for name in NINE:
            if (name, n) not in fields:
                fail("characteristic %d lacks %s" % (n, name))
        if fields[("K2001", n)] != str(n):
            fail("K2001/%d" % n)
        state = fields[("K0002", n)]
        for name in ("K0001", "K2110", "K2111"):
            float(fields[(name, n)])
        if state == "255":
            if any(fields[(f, n)] != "0" for f in ("K0001", "K2110", "K2111", "K2120", "K2121")) or fields[("K2142", n)]:
                fail("characteristic %d without value has values" % n)
        elif state != "0":
            fail("K0002/%d is %s" % (n, state))
    if any(k[1] is not None and k[1] > count and k[0] in NINE for k in order):
        fail("more characteristics than K0100")
    stamp = fields.get(("K0004", 0))
    if stamp is not None:
        datetime.strptime(stamp, "%Y-%m-%d/%H:%M:%S")
    for key in order:
        print("%s%s=%s" % (key[0], "" if key[1] is None else "/%d" % key[1], fields[key]))


main()
