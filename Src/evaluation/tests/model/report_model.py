#!/usr/bin/env python3
"""A model of the report window's text report and report table, written from the rules of the
report (header line, defect lines, test-step order, priority order of the defects, options),
over the type of testdata/report.lake and the result-shop fixture below.

It writes testdata/report_golden.txt: for each case a line "== case NAME", the header text and
the body text exactly as the module publishes them, a line "== lines", one line per report
table line, and a line "== end". The C++ test fills a result shop with the same defects, runs
the module with each case's options and compares every case byte for byte.

  report_model.py --write   writes the golden file
  report_model.py --check   fails when the golden file differs from the model
"""

import pathlib
import struct
import sys

from mosaic_model import read_lake

HERE = pathlib.Path(__file__).resolve().parent
TESTDATA = HERE.parent.parent / "testdata"
LAKE = TESTDATA / "report.lake"
GOLDEN = TESTDATA / "report_golden.txt"

INSERT_TIME = "2026-03-14 09:26:53"
PLATFORM = "VB-7"
TYPE = "GX400"
BASE_TYPE = "GX4"
SERIAL = "SN0815"
DASHES = "-" * 58
CAPTION = "code | mode | description | value/ limit @pos. [avg.] | specification"
RESULT_NAMES = {0: "Test n.O.K.", 1: "Test O.K.", 2: "no evaluation", 3: "System error"}
UNDEFINED = "defect code undefined!"

# The result shop's entries, in the order they are entered: key (step, instrument, channel,
# location, parameter, sensor), code, value, limit, learned mean, position.
DEFECTS = [
    ((1, 1001, 1, 1, 150, 7), 12, 11.5, 10, 5, 1200),
    ((1, 1001, 1, 1, 151, 7), 13, 20.25, 12, 6, 1300),
    ((1, 1002, 1, 1, 160, 7), 21, 3.5, 3, 1, 0),
    ((1, 1001, 2, 2, 150, 8), 0, 0, 0, 0, 0),
    ((2, 1001, 1, 1, 150, 7), 12, 14, 10, 5, 2500),
    ((2, 1001, 2, 2, 150, 8), 12, 12, 10, 5, 2600),
    ((2, 3001, 2, 2, 170, 8), 99, -3.25, -6, -10, 1800),
    ((2, 1002, 1, 1, 160, 7), 21, 4, 3, 1, 900),
    ((3, 1001, 1, 1, 150, 7), 13, 25, 12, 6, 800),
    ((3, 1001, 1, 1, 151, 7), 12, 10.5, 10, 5, 700),
    ((3, 1002, 1, 1, 160, 7), 21, 3.75, 3, 1, 600),
    ((3, 3001, 2, 2, 170, 8), 12, 1.5, 1, 0.5, 500),
]
# Measured steps; step 4 holds a stored value and no defect, step 5 was not measured.
MEASURED = {1, 2, 3, 4}
STORED = {4}

DEFAULTS = dict(allSteps=0, sensor=0, severity=0, internalCodes=0, byPriority=0, maximum=50)
CASES = [
    ("default", {}, {}),
    ("nofunction", {}, {"functionFirst": False}),
    ("priority", {"byPriority": 1}, {}),
    ("allsteps", {"allSteps": 1}, {}),
    ("sensor", {"sensor": 1}, {}),
    ("internal", {"internalCodes": 1}, {}),
    ("severity", {"severity": 1}, {}),
    ("max0", {"maximum": 0}, {}),
    ("max3", {"maximum": 3}, {}),
    ("priority_max3", {"byPriority": 1, "maximum": 3}, {}),
    ("noserial", {}, {"serial": ""}),
    ("groups", {"severity": 1, "allSteps": 1}, {"without": 99}),
]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Type:
    def __init__(self, tables):
        names = lambda t: {int(r[0]): r[1] for r in tables[t]}
        self.modes = names("<TMode>")
        self.instruments = names("<TInstrument>")
        self.locations = names("<TLocation>")
        self.signals = names("<TApplicationSignal>")
        self.params = {int(r[0]): (int(r[1]), r[2]) for r in tables["<TInstrumentParam>"]}
        self.flags = {int(r[0]): int(r[2]) for r in tables["<TModeProperty>"]}
        self.codes = {int(r[0]): (int(r[1]), r[2], int(r[3]), int(r[4])) for r in tables["<TErrorCode>"]}
        self.groups = {int(r[0]): (int(r[1]), int(r[2]), r[3]) for r in tables["<TErrorGroup>"]}

    def instrument_text(self, instrument, parameter):
        count = sum(1 for i, _ in self.params.values() if i == instrument)
        name = self.instruments.get(instrument, "")
        return name if count < 2 else "%s %s" % (name, self.params[parameter][1])

    # No channel properties: a location is named by its own name.
    def location_text(self, location, channel):
        return self.locations.get(location, "")

    def severity(self, code):
        return self.codes[code][3] if code in self.codes else 9

    def priority(self, code):
        return self.codes[code][2] if code in self.codes else -1


def by_priority(t, entries):
    # Priority first, then smaller sensor, smaller instrument, the larger deviation; stable.
    return sorted(entries, key=lambda e: (-t.priority(e[1]), e[0][5], e[0][1], -abs(f32(e[3]) - f32(e[2]))))


def verdict(t, entries):
    severity = max([t.severity(e[1]) for e in entries], default=0)
    if severity < 1:
        return severity, 1, 1, ""
    if severity in t.groups:
        result, colour, text = t.groups[severity]
        return severity, result, colour, text
    return (severity, 3, 5, "") if severity == 10 else (severity, 0, 4, "")


def step_colour(t, entries, step):
    severity, result, colour, _ = verdict(t, [e for e in entries if e[0][0] == step])
    if severity < 1:
        return 1 if step in MEASURED and step in STORED else 0
    return colour


def render_case(t, name, options, shop):
    o = dict(DEFAULTS, **options)
    entries = [e for e in DEFECTS if e[1] != shop.get("without")]
    entries = sorted(entries, key=lambda e: e[0])  # key order, stable for equal keys
    serial = shop.get("serial", SERIAL) or "-x-"
    severity, result, colour, text = verdict(t, entries)
    if text in ("", "-"):
        text = RESULT_NAMES.get(result, "Result code?")
    if o["severity"] and severity > 0:
        text += " {%d}" % severity
    type_text = "%s [%s]" % (TYPE, BASE_TYPE)
    header = "%s %s %s %s >> %s\n%s\n" % (INSERT_TIME, PLATFORM, type_text, serial, text, DASHES)
    body = CAPTION + "\n" if entries else ""
    lines = []

    def defect(e, all_steps):
        key, code, value, limit, mean, position = e
        step = t.modes[key[0]]
        if code in t.codes:
            description = t.codes[code][1]
            shown = code if o["internalCodes"] else t.codes[code][0]
        else:
            description = "%d: %s" % (code, UNDEFINED)
            shown = code
        line_text = "%s %s" % (step, description) if all_steps else description
        instrument = t.instrument_text(key[1], key[4])
        location = t.location_text(key[3], key[2])
        sensor = t.signals.get(key[5], "")
        spec = " ".join(p for p in [instrument, location] + ([sensor] if o["sensor"] else []) if p)
        level = -1
        if o["severity"]:
            group = t.codes[code][3] if code in t.codes else None
            level = t.groups[group][1] if group in t.groups else 4
        lines.append("D|%d|%s|%.2f|%.2f|%.2f|%.2f|%s|%d" % (shown, line_text, value, limit, mean, position, spec, level))
        return "%4d %5s %-40s %6.2f/%6.2f @%5.2f [%5.2f] %s %s %s\n" % (
            shown, step, description, value, limit, position, mean, instrument, location, sensor)

    def section(step):
        nonlocal body
        mine = entries if step == -1 else [e for e in entries if e[0][0] == step]
        if (mine or o["allSteps"]) and step != -1:
            lines.append("S|%s|%d" % (t.modes[step], step_colour(t, entries, step)))
        if not mine:
            return
        ordered = by_priority(t, mine)
        if o["maximum"] > 0:
            ordered = ordered[:o["maximum"]]
        for e in ordered:
            body += defect(e, step == -1)

    if o["byPriority"] == 1:
        section(-1)
    else:
        steps = sorted(t.modes)
        if shop.get("functionFirst", True):
            first = [s for s in steps if t.flags.get(s, 0) & 0x100]
            steps = first[::-1] + [s for s in steps if not t.flags.get(s, 0) & 0x100]
        for step in steps:
            if step not in MEASURED and not any(e[0][0] == step for e in entries):
                continue
            section(step)
    body += "\n"
    return "== case %s\n%s%s== lines\n%s== end\n" % (name, header, body, "".join(l + "\n" for l in lines))


def render(t):
    return "".join(render_case(t, *case) for case in CASES)


def main():
    text = render(Type(read_lake(LAKE)))
    if "--write" in sys.argv:
        GOLDEN.write_text(text, encoding="utf-8")
        return 0
    if "--check" in sys.argv:
        if GOLDEN.read_text(encoding="utf-8") != text:
            print("report_golden.txt differs from the model; run with --write and review the change")
            return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
