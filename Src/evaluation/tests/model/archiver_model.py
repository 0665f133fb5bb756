#!/usr/bin/env python3
"""A model of the ratio archiver in a scripted test run, written from the rules of the archiver
(sensor figures of instruments 9650 and 9651 at the end of every test step and, for every step
flagged 0x100, at the end of the test; speed ratios and base orders of the selected locations at
the end of every step once a test object is inserted), over the type of testdata/inspector.lake.

The calibration figures of the sensors, the selected locations and the user's key are set by the
C++ test as the header of testdata/archiver_golden.txt says:
  factor SIGNAL FACTOR OFFSET        one line per sensor with a property record
  key M I C L P S                    the archiving key of the Ratios unit
  locations ID ...                   the selected locations
  events EVENT ...                   end:STEP set:STEP insert:NUMBER eot, in order
Then, per run ("== run NAME reciprocal R"), one line per final value of the store in key order:
  M I C L P S | value position direction extra limit reference | unit U | history H
and "== end". A ratio is the rotor's speed in the step's physical operating state over the speed
of the rotor of its speed source there (0 for a rotor without speed source); base orders per
location.

  archiver_model.py --write   writes the golden file
  archiver_model.py --check   fails when the golden file differs from the model
"""

import pathlib
import struct
import sys

from mosaic_model import read_lake

HERE = pathlib.Path(__file__).resolve().parent
TESTDATA = HERE.parent.parent / "testdata"
LAKE = TESTDATA / "inspector.lake"
GOLDEN = TESTDATA / "archiver_golden.txt"

FACTORS = {7: (1.25, -0.04), 8: (0.5, 0.125), 20: (2.0, 3.0)}
KEY = (0, 9600, 1, 0, 9600, 20)
LOCATIONS = [1, 2, 3]
EVENTS = ["end:1", "insert:7", "set:-1", "end:-1", "set:3", "end:3", "set:5", "end:5", "eot"]
REVOLUTIONS = 10
FUNCTION_STEP = 0x100


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Type:
    def __init__(self, tables):
        self.quantities = sorted(tuple(int(x) for x in r[:6]) for r in tables["<TIpParamAndStore>"])
        self.units = {int(r[0]): int(r[4]) for r in tables["<TAppSignalProperty>"]}
        self.mode_phys = {int(r[0]): int(r[1]) for r in tables["<TModeProperty>"]}
        self.mode_flags = [(int(r[0]), int(r[2])) for r in tables["<TModeProperty>"]]
        self.speed = {(int(r[0]), int(r[1])): float(r[2]) for r in tables["<TRotorSpeed>"]}
        self.base_order = {int(r[0]): float(r[1]) for r in tables["<TBaseOrder>"]}
        # (state, rotor) -> its speed source, whose number is the number of the source's rotor.
        self.speed_source = {(int(r[0]), int(r[1])): int(r[2]) for r in tables["<TRotorSpeedSource>"]}

    def ratio(self, step, location):
        """The rotor's speed over the speed of its speed source's rotor; 0 without a source."""
        phys = self.mode_phys.get(step, -1)
        source = self.speed_source.get((phys, location))
        if source is None or self.speed.get((phys, source), 0.0) == 0:
            return 0.0
        return f32(f32(self.speed.get((phys, location), 0.0)) / f32(self.speed[(phys, source)]))


def run(t, reciprocal):
    store = {}
    inserted = False

    def sensors(step, instrument):
        for key in t.quantities:
            if key[0] != step or key[1] != instrument or key[5] not in FACTORS:
                continue
            factor, offset = FACTORS[key[5]]
            store[key] = ((factor if instrument == 9650 else offset, 0, 0, 0, 0, 0), t.units[key[5]], 1)

    def ratios(step):
        for location in LOCATIONS:
            r = t.ratio(step, location)
            if reciprocal and r != 0:
                r = f32(1.0 / r)
            key = (step,) + KEY[1:3] + (location,) + KEY[4:]
            store[key] = ((r, f32(t.base_order.get(location, 0.0)), 0, 0, f32(1.0 / r) if r != 0 else 0.0, 0),
                          REVOLUTIONS, 0)

    for event in EVENTS:
        name, _, arg = event.partition(":")
        if name == "insert":
            inserted = True
        elif name == "end" and int(arg) != -1:
            sensors(int(arg), 9650)
            sensors(int(arg), 9651)
            if inserted:
                ratios(int(arg))
        elif name == "eot":
            for step, flags in t.mode_flags:
                if flags & FUNCTION_STEP:
                    sensors(step, 9650)
                    sensors(step, 9651)
    return store


def render(t):
    out = ["factor %d %.9g %.9g" % (s, f, o) for s, (f, o) in sorted(FACTORS.items())]
    out.append("key " + " ".join(str(x) for x in KEY))
    out.append("locations " + " ".join(str(x) for x in LOCATIONS))
    out.append("events " + " ".join(EVENTS))
    for name, reciprocal in (("plain", 0), ("reciprocal", 1)):
        out.append("== run %s reciprocal %d" % (name, reciprocal))
        store = run(t, reciprocal)
        for key in sorted(store):
            values, unit, history = store[key]
            out.append("%s | %s | unit %d | history %d" % (" ".join(str(x) for x in key),
                                                          " ".join("%.6g" % v for v in values), unit, history))
        out.append("== end")
    return "\n".join(out) + "\n"


def main():
    text = render(Type(read_lake(LAKE)))
    if "--write" in sys.argv:
        GOLDEN.write_text(text, encoding="utf-8")
        return 0
    if not GOLDEN.exists() or GOLDEN.read_text(encoding="utf-8") != text:
        print("archiver_golden.txt differs from the model; run with --write and review the change")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
