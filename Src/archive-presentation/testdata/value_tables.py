#!/usr/bin/env python3
"""A model of the single-value group tables, checked against exported files.

  value_tables.py check CASES.json

Each case names a file (UTF-16 spreadsheet HTML) and what went into it: the layout ("rows":
measurements in rows, "columns": in columns), the decimals (-1: %g), whether the columns are
limited, the measurements (time, serial, type, bench, verdict text and code, group, focus,
marked) and the boxes (mode, instrument, location, channel, sensor, parameter, and per
measurement index a value and a position). The model builds the expected cells (texts and
colours) on its own, with numpy for the statistics, reads the file's table cells with
html.parser, and prints "checked N", or the first differences of each case.
"""
import html.parser
import json
import math
import sys

import numpy as np


class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.cell = None
        self.tables = 0

    def handle_starttag(self, tag, attrs):
        if tag == "table":
            self.tables += 1
        elif tag == "tr":
            self.rows.append([])
        elif tag == "td":
            self.cell = [dict(attrs), ""]

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell[1] += data


def read_cells(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data.startswith(b"\xff\xfe"), "no UTF-16 byte-order mark"
    p = Cells()
    p.feed(data[2:].decode("utf-16-le"))
    p.close()
    return p.tables, p.rows


# The English texts of the tables.
TEXTS = {"time": "Time", "serialnumber": "Serial number", "type": "Type", "bench": "Test bench",
         "verdict": "Test result", "parameter": "Parameter", "state": "State", "instrument": "Instrument",
         "location": "Location", "channel": "Channel", "mean": "Mean value", "deviation": "Std. deviation",
         "position": "Position"}

VERDICT = {1: "#00FF00", 0: "#FF0000", 3: "#FF00FF"}


def verdict_colour(code):
    return VERDICT.get(code, "#d8d8d8")


def f32(x):
    return float(np.float32(x))


def number_text(value, decimals):
    if not math.isfinite(value):
        return "#NV"
    if decimals >= 0:
        return "%1.*f" % (min(decimals, 15), value)
    return "%g" % value


def tolerance(decimals, value):
    if decimals >= 0:
        return 0.51 * 10.0 ** -min(decimals, 15) + 1e-9 * abs(value)
    return 1e-5 * abs(value) + 1e-12


class Expect:
    def __init__(self, name):
        self.name = name
        self.errors = []

    def eq(self, where, got, want):
        if got != want and len(self.errors) < 8:
            self.errors.append("%s: %s: got %r, want %r" % (self.name, where, got, want))

    def near(self, where, cell, want, decimals):
        text = cell[1]
        try:
            got = float(text)
        except ValueError:
            got = float("nan")
        if not (abs(got - want) <= tolerance(decimals, want)) and len(self.errors) < 8:
            self.errors.append("%s: %s: got %r, want %r" % (self.name, where, text, want))
        self.eq(where + " x:num", cell[0].get("x:num"), text)


def measurements_of(case):
    """Visible measurements of all written boxes in order of first appearance."""
    order = []
    for box in case["boxes"]:
        for index in box["order"]:
            if index not in order:
                order.append(index)
    return order


def check_values(x, row_cells, boxes_or_ms, lookup, decimals, where):
    for i, (cell, want) in enumerate(zip(row_cells, boxes_or_ms)):
        v = lookup(want)
        if v is None:
            x.eq("%s %d empty" % (where, i), (cell[1], cell[0].get("x:num")), ("", None))
        elif not math.isfinite(v):
            x.eq("%s %d" % (where, i), cell[1], "#NV")
        else:
            x.eq("%s %d" % (where, i), cell[1], number_text(f32(v), decimals))
            x.eq("%s %d x:num" % (where, i), cell[0].get("x:num"), number_text(f32(v), decimals))


def check_rows(x, case, rows):
    ms = case["measurements"]
    limit = 240 if case["limited"] else 16000
    boxes = case["boxes"][: limit - 7]
    case = dict(case, boxes=boxes)
    order = measurements_of(case)
    dec = case["decimals"]
    x.eq("row count", len(rows), 5 + len(order))
    if len(rows) < 5:
        return
    parts = [("State", "mode"), ("Instrument", "instrument"), ("Location", "location"), ("Channel", "channel")]
    for r, (label, key) in enumerate(parts):
        row = rows[r]
        x.eq("descriptor %d blanks" % r, [c[1] for c in row[:5]], [""] * 5)
        x.eq("descriptor %d label" % r, (row[5][1], row[5][0].get("bgcolor")), (label, "#c0c0FF"))
        want = [b["channel"] + ("," + b["sensor"] if b["sensor"] else "") if key == "channel" else b[key] for b in boxes]
        x.eq("descriptor %d boxes" % r, [c[1] for c in row[6:]], want)
    head = rows[4]
    x.eq("head", [c[1] for c in head[:6]],
         [TEXTS[k] for k in ("time", "serialnumber", "type", "bench", "verdict", "parameter")])
    x.eq("head parameters", [c[1] for c in head[6:]], [b["parameter"] for b in boxes])
    for r, m in enumerate(order):
        row = rows[5 + r]
        info = ms[m]
        mark = "#8080ff" if info["focus"] else "#c0ffc0" if info["marked"] else None
        want = [info["time"], info["serial"], info["type"], info["bench"]]
        x.eq("row %d texts" % r, [c[1] for c in row[:4]], want)
        x.eq("row %d marks" % r, [c[0].get("bgcolor") for c in row[:4]] + [row[5][0].get("bgcolor")], [mark] * 5)
        x.eq("row %d verdict" % r, (row[4][1], row[4][0].get("bgcolor")), (info["verdict"], verdict_colour(info["code"])))
        x.eq("row %d group" % r, row[5][1], info["group"])
        x.eq("row %d cells" % r, len(row), 6 + len(boxes))
        check_values(x, row[6:], boxes, lambda b: {int(k): v for k, v in b["values"].items()}.get(m), dec,
                     "row %d value" % r)
    return len(boxes), len(order)


def check_columns(x, case, rows):
    ms = case["measurements"]
    boxes = case["boxes"]
    order = measurements_of(case)
    if case["limited"]:
        order = order[:240]
    dec = case["decimals"]
    x.eq("row count", len(rows), 6 + len(boxes))
    if len(rows) < 6:
        return
    t = TEXTS
    x.eq("time row", [c[1] for c in rows[0]], [""] * 9 + [t["time"]] + [ms[m]["time"] for m in order])
    for r, key, label in ((1, "serial", "serialnumber"), (2, "type", "type"), (3, "bench", "bench"),
                          (4, "verdict", "verdict")):
        row = rows[r]
        x.eq("info row %d" % r, [c[1] for c in row], [""] * 9 + [t[label]] + [ms[m][key] for m in order])
        colours = [verdict_colour(ms[m]["code"]) if key == "verdict" else "#d8d8d8" for m in order]
        x.eq("info row %d colours" % r, [c[0].get("bgcolor") for c in row[10:]], colours)
    head = rows[5]
    x.eq("head", [c[1] for c in head[:10]],
         [t["state"], t["instrument"], t["location"], t["channel"], t["parameter"], t["mean"], t["deviation"],
          "Min", "Max", t["position"]])
    x.eq("head groups", [(c[1], c[0].get("bgcolor")) for c in head[10:]],
         [(ms[m]["group"], "#8080ff" if ms[m]["focus"] else "#c0ffc0" if ms[m]["marked"] else "#e0e0e0")
          for m in order])
    for r, b in enumerate(boxes):
        row = rows[6 + r]
        where = "box %d" % r
        chan = b["channel"] + ("," + b["sensor"] if b["sensor"] else "")
        x.eq(where + " keys", [c[1] for c in row[:5]], [b["mode"], b["instrument"], b["location"], chan, b["parameter"]])
        values = {int(k): v for k, v in b["values"].items()}
        positions = {int(k): v for k, v in b["positions"].items()}
        finite = [m for m in b["order"] if math.isfinite(values[m])]
        v = np.array([f32(values[m]) for m in finite], dtype=np.float64)
        if len(v):
            x.near(where + " mean", row[5], float(np.mean(v)), dec)
            x.near(where + " deviation", row[6], float(np.std(v)), -1)
            x.near(where + " min", row[7], float(np.min(v)), dec)
            x.near(where + " max", row[8], float(np.max(v)), dec)
            p = [f32(positions[m]) for m in finite]
            pmin, pmax = min(p), max(p)
            if pmin != pmax:
                x.eq(where + " position range", (row[9][1], row[9][0].get("align")),
                     ("%5.2f \u2194 %5.2f" % (pmin, pmax), "center"))
            else:
                x.eq(where + " position", (row[9][1], row[9][0].get("x:num"), row[9][0].get("align")),
                     (number_text(pmin, dec), number_text(pmin, dec), "right"))
        elif b["order"]:
            # Only NaN or infinite values: nothing counted, zeros shown.
            x.eq(where + " statistics", [c[1] for c in row[5:10]],
                 [number_text(0, dec), "0", number_text(0, dec), number_text(0, dec), number_text(0, dec)])
        else:
            x.eq(where + " no positions", (row[9][1], row[9][0].get("align")), ("\u2014", "center"))
        x.eq(where + " cells", len(row), 10 + len(order))
        check_values(x, row[10:], order, lambda m: values.get(m), dec, where + " value")
    return len(boxes), len(order)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "check":
        sys.exit(__doc__)
    with open(sys.argv[2], encoding="utf-8") as f:
        cases = json.load(f)
    errors = []
    for n, case in enumerate(cases):
        x = Expect("case %d (%s)" % (n, case["file"]))
        tables, rows = read_cells(case["file"])
        x.eq("tables", tables, 1)
        counts = check_rows(x, case, rows) if case["layout"] == "rows" else check_columns(x, case, rows)
        if counts is not None and "counts" in case:
            x.eq("counts", list(counts), case["counts"])
        errors += x.errors
    for e in errors:
        print(e)
    if not errors:
        print("checked %d" % len(cases))


if __name__ == "__main__":
    main()
