#!/usr/bin/env python3
"""A model of the value inspector's lookup and report, written from the rules of the lookup
(parametrization, the stored item by result type, the calculation-parameter and the
evaluation-and-limit sections, the result state, the curves handed to the scope, the cut of
the report at 999 characters), over the type of testdata/inspector.lake, the English texts of
the evaluation library's and the parameter database's string tables, and the store below.

It writes two files:
  testdata/inspector_store.txt   the store the C++ test fills before the lookups, one item a line:
      svalue KEY value position direction limit mean
      track KEY position:value:upper ...      (no points: a track without points)
      spectrogram KEY count points delta
      curve KEY axes n0 delta0 [n1 delta1] limit   (value i = 0.25 i, limit value + 1)
  testdata/inspector_golden.txt  per case "== case NAME", "key KEY", "curves 0|1", the line
      "result R type T state S", the scope's calls one a line, "== report", the report with
      every CR LF as a line end, "== end".

  inspector_model.py --write   writes both files
  inspector_model.py --check   fails when they differ from the model
"""

import math
import pathlib
import re
import struct
import sys

from mosaic_model import read_lake

HERE = pathlib.Path(__file__).resolve().parent
TESTDATA = HERE.parent.parent / "testdata"
LAKE = TESTDATA / "inspector.lake"
STORE = TESTDATA / "inspector_store.txt"
GOLDEN = TESTDATA / "inspector_golden.txt"
VERDAN_STR = HERE.parent.parent / "Verdan.str"
DUNMERE_STR = HERE.parent.parent.parent / "Dunmere" / "Dunmere.str"

CUT = 999
RULE = "\r\n\r\n--------------------------------------------\r\n"
STATE_NOT_PARAMETRIZED, STATE_MISSING, STATE_FOUND, STATE_PARAMETRIZED, STATE_STORED, STATE_INCONSISTENT = range(6)


def english(path):
    texts = {}
    section = None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            section = line
            continue
        m = re.match(r"^(\d+)(?: \w+)?\t(.*)$", line)
        if m and section == "[en]":
            texts.setdefault(int(m.group(1)), m.group(2))
    return texts


V = english(VERDAN_STR)
D = english(DUNMERE_STR)
# Calculation parameters with enumerated values: parameter -> first text id.
ENUMS = {0: 200, 2: 300, 9: 500, 27: 400, 33: 250, 34: 290}


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def fixed(fmt, x):
    return fmt % f32(x)


def significant(x, digits=3, limit=6):
    """A number with three significant digits, fixed unless the exponent or decimals exceed six."""
    x = f32(x)
    e = 1 if x == 0 else math.floor(math.log10(abs(x)))
    if e >= limit or digits - e > limit:
        return "%.*e" % (digits - 1, x)
    return "%.*f" % (max(digits - e - 1, 0), x)


def result_type(instrument):
    kinds = {1001: 1, 1002: 1, 2001: 2, 2100: 3, 2600: 4, 3500: 5, 3600: 6, 8000: -1,
             9600: 1, 9650: 1, 9651: 1}
    return kinds.get(instrument, 0)


class Type:
    def __init__(self, tables):
        def names(t):
            return {int(r[0]): r[1] for r in tables.get(t, [])}

        self.location = names("<TLocation>")
        self.channel = names("<TChannel>")
        self.instrument = names("<TInstrument>")
        self.trigger = names("<TTrigger>")
        self.polygon = {int(r[0]): r[2] for r in tables.get("<TIpPolygon>", [])}
        self.parameter = {int(r[0]): (int(r[1]), r[2], int(r[3])) for r in tables["<TInstrumentParam>"]}
        self.store = {tuple(int(x) for x in r[:6]): (int(r[6]), float(r[7]), float(r[8]), int(r[9]), float(r[10]))
                      for r in tables["<TIpParamAndStore>"]}
        self.calc = sorted(((int(r[0]), int(r[1])), r[2]) for r in tables.get("<TIpCalcParameter>", []))
        self.lims = {tuple(int(x) for x in r[:6]): (int(r[6]), float(r[7]), float(r[8]))
                     for r in tables.get("<TLimSValue>", [])}
        self.limc = {tuple(int(x) for x in r[:6]): tuple(int(x) for x in r[6:11])
                     for r in tables.get("<TLimCValue>", [])}
        # The trigger of a parameter (calculation parameter 1) and the trigger parameters per step.
        self.param_trigger = {ip: int(v) for (ip, t), v in self.calc if t == 1}
        self.trigger_dims = {}
        for r in tables.get("<TTriggerParam>", []):
            key = (int(r[0]), int(r[1]))
            self.trigger_dims[key] = self.trigger_dims.get(key, 0) + 1

    def parameter_name(self, ip):
        return self.parameter[ip][1] if ip in self.parameter else ""


def value_int(text):
    if text == "":
        return -1
    m = re.match(r"^\s*([+-]?\d+)", text)
    return int(m.group(1)) if m else 0


def calc_name(number):
    return D.get(100 + number, "%s #%d" % (D[99], number))


def calc_sub_text(number, value):
    base = ENUMS.get(number)
    return D.get(base + value, "") if base is not None and value >= 0 else ""


# The store: (kind, key, data).
STORED = [
    ("svalue", (1, 1001, 1, 1, 150, 7), (0.05, 1200, 2, 1.5, 0.0123)),
    ("svalue", (1, 1001, 1, 1, 151, 7), (12.5, 3, 1, 0.07, 11)),
    ("svalue", (1, 1001, 2, 1, 150, 7), (-4.25, 0, 2, 10, -4)),
    ("track", (1, 2001, 1, 1, 152, 7), [(1100, 61.5, 70), (1200, 62.25, 70), (1300, 60, 71), (1400, 64, 72)]),
    ("track", (3, 2001, 1, 1, 152, 7), [(0, 50, 60), (1, 51, 60), (65536, 52, 61), (65537, 53, 61), (131074, 54, 62)]),
    ("track", (3, 2001, 2, 1, 152, 7), []),
    ("track", (3, 2001, 1, 2, 152, 7), [(1000, 1, 2), (1100, 3, 4)]),
    ("spectrogram", (3, 3500, 1, 1, 156, 7), (12, 16, 5.0)),
    ("spectrogram", (3, 3500, 1, 2, 156, 7), (12, 16, 5.0)),
    ("spectrogram", (5, 3500, 1, 1, 156, 7), (0, 16, 5.0)),
    ("curve", (3, 2100, 1, 1, 154, 7), (1, [(8, 0.5)], 1)),
    ("curve", (3, 2100, 2, 1, 154, 7), (1, [(0, 0.5)], 1)),
    ("curve", (3, 2600, 1, 1, 155, 7), (1, [(6, 2.0)], 0)),
    ("curve", (3, 3600, 1, 1, 157, 7), (2, [(40, 0.5), (200, 1.0)], 0)),
    ("curve", (3, 3600, 2, 1, 157, 7), (1, [(5, 0.25)], 1)),
    ("curve", (3, 2100, 1, 4, 154, 7), (1, [(3, 1.0)], 1)),
]

CASES = [
    ("nothing", (1, 1001, 9, 9, 150, 7), 1),
    ("single_small_value", (1, 1001, 1, 1, 150, 7), 1),
    ("single_small_limit", (1, 1001, 1, 1, 151, 7), 1),
    ("single_not_parametrized", (1, 1001, 2, 1, 150, 7), 1),
    ("single_missing_foreign_parameter", (1, 1001, 1, 3, 160, 7), 1),
    ("single_unknown_parameter", (1, 1001, 1, 3, 199, 7), 1),
    ("track_one_dimension", (1, 2001, 1, 1, 152, 7), 1),
    ("track_one_dimension_no_curves", (1, 2001, 1, 1, 152, 7), 0),
    ("track_two_dimensions", (3, 2001, 1, 1, 152, 7), 1),
    ("track_no_points", (3, 2001, 2, 1, 152, 7), 1),
    ("track_not_measured", (5, 2001, 1, 1, 152, 7), 1),
    ("track_not_parametrized", (3, 2001, 1, 2, 152, 7), 1),
    ("track_unknown", (3, 2001, 9, 9, 152, 7), 1),
    ("spectrogram", (3, 3500, 1, 1, 156, 7), 1),
    ("spectrogram_not_parametrized", (3, 3500, 1, 2, 156, 7), 1),
    ("spectrogram_empty", (5, 3500, 1, 1, 156, 7), 1),
    ("spectrogram_not_measured", (3, 3500, 2, 1, 156, 7), 1),
    ("curve_with_limit", (3, 2100, 1, 1, 154, 7), 1),
    ("curve_no_points", (3, 2100, 2, 1, 154, 7), 1),
    ("curve_without_limit", (3, 2600, 1, 1, 155, 7), 1),
    ("curve_two_axes", (3, 3600, 1, 1, 157, 7), 1),
    ("curve_map_one_axis", (3, 3600, 2, 1, 157, 7), 1),
    ("curve_not_measured", (5, 3600, 1, 1, 157, 7), 1),
    ("curve_not_parametrized", (3, 2100, 1, 4, 154, 7), 1),
    ("unclassified_instrument", (3, 7777, 1, 1, 158, 7), 1),
    ("no_values_instrument", (3, 8000, 1, 1, 159, 7), 1),
]


class Lookup:
    def __init__(self, t, key, curves):
        self.t = t
        self.key = key
        self.curves = curves
        self.state = STATE_NOT_PARAMETRIZED
        self.calls = []
        self.report = ""
        self.found = False
        self.rtype = result_type(key[1])

    def add(self, text):
        self.report = (self.report + text)[:CUT]

    def run(self, store):
        t, key = self.t, self.key
        param = key in t.store
        if param:
            self.add(V[3004] if t.store[key][3] != 0 else V[3003])
            self.state = STATE_PARAMETRIZED
        else:
            self.add(V[3002])
        self.add("\r\n")
        self.calls.append("dismiss")
        item = store.get(key)
        rt = self.rtype
        if rt == 1:
            self.single(param, item)
        elif rt in (2, 5):
            self.track(param, item, rt)
        elif rt in (3, 4, 6):
            self.curve(param, item)
        elif param:
            self.add(V[3019] % rt)
        if param:
            self.add(self.calc_section())
            self.add(self.evaluation_section())
        return param or self.found

    def single(self, param, item):
        if item is None or item[0] != "svalue":
            if param:
                self.add(V[3015])
            return
        v, p, _, l, m = item[1]
        self.add(V[3014])
        self.add(":\r\n%s = %s " % (V[10001], significant(v)) if abs(f32(v)) < 0.1 else
                 ":\r\n%s = %s " % (V[10001], fixed("%5.3f", v)))
        self.add("\r\n%s = %s;" % (V[10002], significant(l)) if abs(f32(l)) < 0.1 else
                 "\r\n%s =  %s;" % (V[10002], fixed("%5.3f", l)))
        self.add("  %s = %s;" % (V[10003], fixed("%5.3f", p)))
        self.add("  <LAvg> = %s" % fixed("%5.3f", m))
        self.state = STATE_FOUND if param else STATE_STORED
        self.found = True

    def track(self, param, item, rt):
        t, key = self.t, self.key
        if rt == 2:
            n = -1 if item is None else len(item[1])
            d = t.trigger_dims.get((key[0], t.param_trigger.get(key[4], -1)), 0)
            texts = (3011, 3012, V[3013] % (n, d))
        else:
            n = -1 if item is None else item[1][0]
            texts = (3008, 3009, V[3010] % n)
        if n < 0:
            if not param:
                return
            self.add(V[texts[0]])
            self.state = STATE_MISSING
        elif n > 0:
            self.add(texts[2])
        else:
            self.add(V[texts[1]])
        if n == 0:
            self.state = STATE_MISSING
        if n > 0:
            self.state = STATE_FOUND
        if not param:
            self.state = STATE_STORED
        self.found = n >= 1
        if not (self.curves and n > 0):
            return
        self.calls.append("visible")
        if rt == 5:
            # The store fills and names the spectrogram's array itself.
            self.calls.append("show array 3")
        elif d == 1:
            self.calls += ["show Measurement polygon 3", "show Limit polygon 2"]
        else:
            self.calls.append("show Measurement grid 3")
        self.calls.append("autoscale")

    def curve(self, param, item):
        if item is None:
            if param:
                self.add(V[3000])
                self.state = STATE_MISSING
            return
        axes, sizes, limit = item[1]
        self.add(V[3001])
        if axes >= 2:
            (n0, d0), (n1, d1) = sizes
            self.add("DLen %u x %u, x-max %5.2f x %5.2f\r\n" % (n0, n1, f32(n0 * f32(d0)), f32(n1 * f32(d1))))
            points = n0 * n1
        else:
            n, d = sizes[0]
            self.add("DLen %u, x-max %5.2f\r\n" % (n, f32(n * f32(d))))
            points = n
        if points > 0:
            self.found = True
            self.add(V[3006] if limit else V[3007])
        else:
            self.add(V[3005])
        self.state = STATE_STORED if not param else STATE_FOUND if points > 0 else STATE_MISSING
        if not (self.curves and points > 0):
            return
        self.calls += ["visible", "background 32 32 32"]
        if axes >= 2:
            self.calls.append("show Measurement grid 3")
        else:
            self.calls.append("show Measurement vector 3")
            if limit:
                self.calls.append("show Limit vector 2")
        self.calls.append("autoscale")

    def calc_section(self):
        t, ip = self.t, self.key[4]
        entries = [(ty, v) for (p, ty), v in t.calc if p == ip]
        if not entries:
            return ""
        out = RULE + "%s (IpCalcParams):" % V[3020]
        for ty, text in entries:
            u = value_int(text)
            if ty in ENUMS and ty != 33:
                shown = calc_sub_text(ty, u)
            elif ty == 1:
                shown = "%s (%d)" % (t.trigger.get(u, ""), u)
            elif ty == 4:
                shown = "(--> Clavis-Location)" if u == -1 else "%s (%d)" % (t.location.get(u, ""), u)
            elif ty in (7, 28):
                shown = "(Nil)" if u == -1 else "%s (%d)" % (t.instrument.get(u, ""), u)
            elif ty in (8, 29):
                shown = "(Nil)" if u == -1 else "%s (%d)" % (t.parameter_name(u), u)
            elif ty in (10, 31):
                shown = "\u2018%s\u2019 (#%d)" % (t.polygon[u], u) if u in t.polygon else "[#%d]" % u
            elif ty == 30:
                shown = "(Nil)" if u == -1 else "%s (%d)" % (t.location.get(u, ""), u)
            else:
                shown = text
            out += "\r\n    %s: %s" % (calc_name(ty), shown)
        return out[:CUT]

    def evaluation_section(self):
        t, key = self.t, self.key
        err, offset, sigma, _, percent = t.store[key]
        out = RULE + V[3021] + ":\r\n"
        calculation = "\r\n%s:  %s + %s%% + %s + %s \u00D7 %s" % (
            V[3027], V[3028], fixed("%4.1f", percent), fixed("%5.2f", offset), fixed("%4.1f", sigma), V[3029])
        ip = key[4]
        if ip not in t.parameter:
            out += "\r\n\r\nKein Eintrag in InstrumentParam-Tabelle f\u00FCr '%s' [%d]!" % (t.parameter_name(ip), ip)
            self.state = STATE_INCONSISTENT
        elif t.parameter[ip][0] == key[1]:
            mode = t.parameter[ip][2]
            method = {0: V[3022], 1: V[3024], 2: V[3023], 3: V[3025]}.get(mode, "%s = %d" % (V[3026], mode))
            out += "    " + method + calculation
        else:
            owner = t.parameter[ip][0]
            out += ("    \r\n\r\nInkonsistenz im Instrument-Parameter:\r\n'%s' [%d] geh\u00F6rt eigentlich zu '%s' [%d]!"
                    % (t.parameter[ip][1], ip, t.instrument.get(owner, ""), owner)) + calculation
            self.state = STATE_INCONSISTENT

        def switch(on):
            return "\r\n" + V[3030] if on == 0 else "\r\n" + V[3032] if on == 2 else ""

        def polygon(i):
            return t.polygon.get(i, "(unbekannt?)")

        rt = self.rtype
        if rt == 1 and key in t.lims:
            on, lo, hi = t.lims[key]
            out += ";\r\n                Min = %s, Max = %s" % (fixed("%5.2f", lo), fixed("%5.2f", hi)) + switch(on)
        elif rt in (2, 3, 4) and key in t.limc:
            on, lo, hi, kind, fix = t.limc[key]
            if kind == 1:
                out += ';\r\n                %s "%s" [%d]' % (V[3031], polygon(fix), fix)
            else:
                out += ';\r\n                Min = "%s" [%d], Max = "%s" [%d]' % (polygon(lo), lo, polygon(hi), hi)
            out += switch(on)
        elif rt in (5, 6):
            out += "\r\n(n/a)"
        elif rt == -1:
            out += "\r\n(Liefert keine Werte)"
        return out[:CUT]


def store_lines():
    lines = []
    for kind, key, data in STORED:
        k = " ".join(str(x) for x in key)
        if kind == "svalue":
            lines.append("svalue %s %s" % (k, " ".join("%.9g" % x for x in data)))
        elif kind == "track":
            lines.append(("track %s %s" % (k, " ".join("%d:%.9g:%.9g" % p for p in data))).rstrip())
        elif kind == "spectrogram":
            lines.append("spectrogram %s %d %d %.9g" % ((k,) + data))
        else:
            axes, sizes, limit = data
            lines.append("curve %s %d %s %d" % (k, axes, " ".join("%d %.9g" % s for s in sizes), limit))
    return "\n".join(lines) + "\n"


def golden(t):
    store = {key: (kind, data) for kind, key, data in STORED}
    out = []
    for name, key, curves in CASES:
        lookup = Lookup(t, key, curves)
        result = lookup.run(store)
        assert "\r" not in lookup.report.replace("\r\n", "") and "\n" not in lookup.report.replace("\r\n", "")
        out.append("== case " + name)
        out.append("key " + " ".join(str(x) for x in key))
        out.append("curves %d" % curves)
        out.append("result %d type %d state %d" % (result, lookup.rtype, lookup.state))
        out += lookup.calls
        out.append("== report")
        out.append(lookup.report.replace("\r\n", "\n"))
        out.append("== end")
    return "\n".join(out) + "\n"


def main():
    t = Type(read_lake(LAKE))
    files = {STORE: store_lines(), GOLDEN: golden(t)}
    if "--write" in sys.argv:
        for path, text in files.items():
            path.write_text(text, encoding="utf-8")
        return 0
    for path, text in files.items():
        if not path.exists() or path.read_text(encoding="utf-8") != text:
            print("%s differs from the model; run with --write and review the change" % path.name)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
