#!/usr/bin/env python3
"""A model of the table window's rows, written from the rules of its filter (selection sets,
the current test step and its base step, hidden steps, only measured values) and of its cells
(significant digits, tracks, curves, error marks), over the type of testdata/report.lake and
the value-store fixture below; and of the rows its HTML export writes.

It writes testdata/table_golden.txt: for each case a line "== case NAME", one line per row of
the window (the key, the image, then each cell as text and background) and a line "== end".
The C++ test fills a value store and a result shop with the same values and compares.

  table_model.py --write           writes the golden file
  table_model.py --check           fails when the golden file differs from the model
  table_model.py --export FILE CASE  reads an export with html.parser and compares its rows
                                     with the model's export rows of the case
"""

import html.parser
import math
import pathlib
import struct
import sys

from mosaic_model import read_lake

HERE = pathlib.Path(__file__).resolve().parent
TESTDATA = HERE.parent.parent / "testdata"
LAKE = TESTDATA / "report.lake"
GOLDEN = TESTDATA / "table_golden.txt"

VIRTUAL = 3 | 0x800
# The parameter database's name of that virtual step (its base step and its first interval).
VIRTUAL_NAME = "Coast#1"
# Single values: key -> value, limit, position, learned mean.
SINGLES = {
    (3, 1001, 1, 1, 150, 7): (0.01234, 0.5, 1200, 0.25),
    (3, 1001, 1, 1, 151, 7): (3.2, 12.5, 1300, 2),
    (3, 1002, 1, 1, 160, 7): (12.5, 3, 0, 1),
    (1, 1001, 1, 1, 150, 7): (7.75, 10, 100, 5),
    (4, 1001, 1, 1, 150, 7): (1.0, 2, 0, 0.5),
    (5, 1001, 1, 1, 150, 7): (2.0, 4, 0, 1),
    (VIRTUAL, 1001, 1, 1, 150, 7): (0.5, 0.75, 50, 0.25),
}
TRACKS = {(3, 2001, 1, 1, 152, 7): 17}
# Curves with limit whose minimum distance is not valid.
CURVES = {(3, 2500, 2, 2, 180, 8)}
ERRORS = [(3, 1001, 1, 1, 150, 7), (1, 1001, 1, 1, 150, 7)]

DEFAULT_SETS = [{-1}] * 6
CASES = [
    ("current3", dict(current=3)),
    ("virtual", dict(current=VIRTUAL)),
    ("current3_all", dict(current=3, measured=0)),
    ("sets_all", dict(current_only=0, measured=0, sets={5: {-1, 7}})),
    ("sets_7", dict(current_only=0, measured=0, sets={5: {7}})),
    ("sets_empty", dict(current_only=0, measured=0, sets={5: set()})),
    ("hidden", dict(current_only=0)),
    ("steps_1_5", dict(current_only=0, sets={0: {1, 5}})),
    ("current3_steps_1", dict(current=3, sets={0: {1}})),
]
EXPORT_CASES = ["current3", "virtual", "hidden", "sets_7", "current3_steps_1"]

INSTRUMENT_COLOURS = [(lambda i: i == 1001, 0xDCFFC8), (lambda i: i <= 1049, 0xFFD2D2),
                      (lambda i: 2001 <= i <= 2499, 0xFFFFC8), (lambda i: 2500 <= i <= 3499, 0xC8FFDC),
                      (lambda i: i == 3500, 0xC8FFFF), (lambda i: True, 0xFFC8FF)]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def significant(value, digits):
    # Fixed notation with `digits` significant digits (the values here stay in fixed range).
    e = math.floor(math.log10(abs(value))) if value != 0 else 0
    return "%.*f" % (max(digits - e - 1, 0), value)


def single_value(instrument):
    ranges = [(1001, 1007), (1050, 1051), (1060, 1061), (1070, 1070), (1100, 1100), (1110, 1110),
              (1150, 1152), (1700, 1700), (3000, 3000)]
    return any(a <= instrument <= b for a, b in ranges)


class Type:
    def __init__(self, tables):
        names = lambda t: {int(r[0]): r[1] for r in tables[t]}
        self.modes = names("<TMode>")
        self.instruments = names("<TInstrument>")
        self.locations = names("<TLocation>")
        self.channels = names("<TChannel>")
        self.signals = names("<TApplicationSignal>")
        self.params = {int(r[0]): r[2] for r in tables["<TInstrumentParam>"]}
        self.flags = {int(r[0]): int(r[2]) for r in tables["<TModeProperty>"]}
        self.keys = sorted(tuple(int(x) for x in r[:6]) for r in tables["<TIpParamAndStore>"])

    def hidden(self, step):
        return bool(self.flags.get(step, 0) & 0x400)

    def step_name(self, step):
        return VIRTUAL_NAME if step == VIRTUAL else self.modes.get(step, "")


def admits(selection, value):
    return -1 in selection or value in selection


def passing(t, case, export):
    current = case.get("current", -1)
    current_only = case.get("current_only", 1)
    sets = [case.get("sets", {}).get(i, s) for i, s in enumerate(DEFAULT_SETS)]
    base = current & 0x7FF if current > 0 else current
    for key in t.keys:
        if current_only:
            # The export also keeps to the test-step selection there.
            if key[0] != base or (export and not admits(sets[0], key[0])):
                continue
        elif (not export and t.hidden(key[0])) or not admits(sets[0], key[0]):
            continue
        if not all(admits(sets[i], key[i]) for i in range(1, 6)):
            continue
        if current_only:
            key = (current,) + key[1:]
        yield key


def rows(t, case):
    out = []
    measured = case.get("measured", 1)
    for key in passing(t, case, False):
        single = SINGLES.get(key)
        if measured and single_value(key[1]) and single is None:
            continue
        colour = next(c for test, c in INSTRUMENT_COLOURS if test(key[1]))
        cells = [[t.instruments[key[1]], colour], ["%s  %s" % (t.locations[key[3]], t.channels[key[2]]), -1],
                 [t.params[key[4]], -1], ["(n/a)", -1], ["", -1]]
        if single:
            value, limit = f32(single[0]), f32(single[1])
            cells[3][0] = (significant(value, 3) if abs(value) < 1 else
                           significant(value, 4) if abs(value) < 5 else "%5.2f" % value)
            cells[4][0] = significant(limit, 3) if abs(limit) < 1 else "%5.2f" % limit
        if key[1] in (2500, 2700) and key in CURVES:
            cells[3][0] = "---"
        if 2001 <= key[1] <= 2499 or key[1] in (5000, 3500):
            n = TRACKS.get(key, -1)
            cells[3][0] = "[%d]" % n if n >= 1 else "?" if n < 0 else "--"
        image = 0
        if key in ERRORS:
            cells[3][1] = cells[4][1] = 0x7878FF
            image = 4
        out.append([key, image, cells])
    return out


def render_case(t, name, case):
    lines = []
    for i, (key, image, cells) in enumerate(rows(t, case)):
        row = 0xF0F0F0 if i % 2 == 1 else -1
        text = " ".join(str(k) for k in key)
        lines.append("%s|%d|%d|%s\n" % (text, image, row, "|".join("%s~%d" % (c, b) for c, b in cells)))
    return "== case %s\n%s== end\n" % (name, "".join(lines))


def export_rows(t, case):
    measured = case.get("measured", 1)
    out = []
    for key in passing(t, case, True):
        single = SINGLES.get(key)
        if measured and key[1] < 2001 and single is None:
            continue
        row = [t.step_name(key[0]), t.instruments[key[1]], "%s  %s" % (t.locations[key[3]], t.channels[key[2]]),
               t.params[key[4]], t.signals[key[5]]]
        numbers = [float("%f" % f32(x)) for x in single] if single else []
        out.append((row, numbers))
    return out


class ExportReader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append(([], []))
        elif tag == "td":
            self.cell = ""
            number = dict(attrs).get("x:num")
            if number is not None:
                self.rows[-1][1].append(number)

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            if not self.rows[-1][1] or len(self.rows[-1][0]) < 5:
                self.rows[-1][0].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def check_export(t, path, name):
    raw = pathlib.Path(path).read_bytes()
    problems = []
    if not raw.startswith(b"\xef\xbb\xbf"):
        problems.append("no UTF-8 byte-order mark")
    text = raw.decode("utf-8-sig")
    if 'charset=utf-8' not in text:
        problems.append("no charset declared")
    reader = ExportReader()
    reader.feed(text)
    found = reader.rows[1:]
    expected = export_rows(t, dict(CASES)[name])
    if len(found) != len(expected):
        problems.append("%d rows, expected %d" % (len(found), len(expected)))
    for (texts, numbers), (want, values) in zip(found, expected):
        if texts != want:
            problems.append("row %r, expected %r" % (texts, want))
        if any("," in n or float(n) != v for n, v in zip(numbers, values)) or len(numbers) != len(values):
            problems.append("numbers %r, expected %r" % (numbers, values))
    for p in problems:
        print(p)
    return 1 if problems else 0


def main():
    t = Type(read_lake(LAKE))
    if "--export" in sys.argv:
        i = sys.argv.index("--export")
        return check_export(t, sys.argv[i + 1], sys.argv[i + 2])
    text = "".join(render_case(t, name, case) for name, case in CASES)
    if "--write" in sys.argv:
        GOLDEN.write_text(text, encoding="utf-8")
        return 0
    if "--check" in sys.argv:
        if GOLDEN.read_text(encoding="utf-8") != text:
            print("table_golden.txt differs from the model; run with --write and review the change")
            return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
