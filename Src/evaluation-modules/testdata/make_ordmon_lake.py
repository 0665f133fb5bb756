#!/usr/bin/python3
"""Writes ordmon.lake: the complete fixture lake of Dunmere with the order monitor's quantities
added to its tables. Run from this folder: /usr/bin/python3 make_ordmon_lake.py

Mode 3 "Run up"; channel 1 (not fixed), location 5, sensors 21 and 22 (added). Order tracks (instrument 2001) of
parameters 400 to 409, residual tracks (2007) of 420, and the band-maximum hat 430 (1001) that
the residual leaves out. Calculation parameters: 1 the trigger, 2 the calculation kind (6 band
maximum, 8 band energy; 2 and 4 stand for them), 3 the bands (orders in pairs), 4 the reference
location (-1: the record's own). The modulation results: track parameters 500 and 502 (2006,
trigger 1) and the final 501 (1006) of sensors 21 and 22. Parameters 409 to 411 (50 order
bands) of sensor 22 and the channels 31 to 45 (added) serve the benchmark.
"""
import re

PARAMS = [
    # id instrument name kind bands
    (400, 2001, "Band max", 6, "O2;O4"),
    (401, 2001, "Band energy", 8, "O2;O4"),
    (402, 2001, "Kind two", 2, "O2;O4"),
    (403, 2001, "Kind four", 4, "O2;O4"),
    (404, 2001, "Beyond", 6, "O100;O120"),
    (405, 2001, "One beyond", 6, "O1;O2;O100;O120"),
    (406, 2001, "Unsupported", 3, "O2;O4"),
    (407, 2001, "Two bands", 8, "O1;O1.5;O5;O6"),
    (430, 1001, "Hat", 6, "O2;O4"),
    (431, 1001, "Hat energy", 8, "O5;O6"),
]

# 50 order bands in three parameters of sensor 22 (a definition holds at most 200 characters)
BENCH = [
    (409, 2001, "Bands 1", 6, ";".join("O%d;O%d" % (2 * k - 1, 2 * k) for k in range(1, 18))),
    (410, 2001, "Bands 2", 6, ";".join("O%d;O%d" % (2 * k - 1, 2 * k) for k in range(18, 35))),
    (411, 2001, "Bands 3", 6, ";".join("O%d;O%d" % (2 * k - 1, 2 * k) for k in range(35, 51))),
]

SECTIONS = {
    "TChannel": ["%d \"Bench %d\"" % (c, c) for c in range(31, 46)],
    "TInstrument": ["2007 Residual", "1006 Modulation", "2006 \"Modulation track\""],
    "TApplicationSignal": ["21 Vibration", "22 Noise"],
    "TAppSignalProperty": ["21 0 m/s² 1e-06 -1 0"],
    "TInstrumentParam": ["%d %d \"%s\" 2 0 0" % (p, i, name) for p, i, name, _, _ in PARAMS + BENCH]
    + ["408 2001 \"No definition\" 2 0 0", "420 2007 \"Residual level\" 2 0 0",
       "500 2006 \"Modulation peak\" 2 0 0", "502 2006 \"Modulation second\" 2 0 0", "501 1006 Modulation 2 0 0"],
    "TIpParamAndStore": ["3 %d 1 5 %d 21 0 0 0 0 0" % (i, p) for p, i, _, _, _ in PARAMS]
    + ["3 2001 1 5 408 21 0 0 0 0 0", "3 2007 1 5 420 21 0 0 0 0 0", "3 2001 1 5 400 22 0 0 0 0 0",
       "3 2006 1 5 500 21 0 0 0 0 0", "3 2006 1 5 502 21 0 0 0 0 0", "3 1006 1 5 501 21 0 0 0 0 0",
       "3 1006 1 5 501 22 0 0 0 0 0", "3 2001 1 5 409 22 0 0 0 0 0",
       "3 2001 1 5 410 22 0 0 0 0 0", "3 2001 1 5 411 22 0 0 0 0 0"],
    "TIpCalcParameter": [row for p, _, _, kind, bands in PARAMS + BENCH
                         for row in ("%d 1 1" % p, "%d 2 %d" % (p, kind), "%d 3 %s" % (p, bands), "%d 4 -1" % p)]
    + ["420 1 1", "500 1 1", "502 1 1"],
}

text = open("../../Dunmere/testdata/complete.lake", encoding="utf-8-sig").read().replace("\r\n", "\n")
for name, rows in SECTIONS.items():
    body = "".join("\t" + row + "\n" for row in rows)
    pattern = re.compile(r"<%s>: \{\n.*?\}\t; <%s>\n" % (name, name), re.S)
    text, n = pattern.subn(lambda m: m.group(0)[: -len("}\t; <%s>\n" % name)] + body + "}\t; <%s>\n" % name, text)
    if n != 1:
        raise SystemExit("section %s not found" % name)
open("ordmon.lake", "w", encoding="utf-8-sig", newline="\r\n").write(text)
