#!/usr/bin/env python3
"""Writes the seed corpus of AntrelCurveToolsFuzz into corpus/curves (run from this folder).

An input is 20 bytes of settings, then curves: kind (bit 0: window by index, bit 1: window along
x, bits 2-3: array 0 to 2), point count, x from, x to, date, two window bytes, a byte per sample.
A value byte below 224 stands for (b - 112) / 4; 224 and up for the edges below.
Settings: how (bit 0: learn on the first curve as template, bit 1: restart, bit 2: external
factor), offset, factor, width, external factor, blank template points, from, to; resampling
options, cut-out byte (bit 0: on, the rest: rows), x from, x to, date from, date to, columns;
smoothing points and width; three spare bytes.
"""
import os

EDGES = {"nan": 224, "inf": 225, "-inf": 226, "max": 227, "-max": 228, "min": 229, "denorm": 230,
         "-0": 231, "1e6": 232, "-1e6": 233, "1e20": 240, "1e38": 255}


def v(x):
    if isinstance(x, str):
        return EDGES[x]
    b = round(x * 4) + 112
    assert 0 <= b < 224 and (b - 112) / 4 == x, x
    return b


def settings(how=0, offset=0, factor=2, width=0, external=0, points=8, lo=0, hi=8, opts=0, cut=0,
             cut_values=(0, 8, 0, 4), columns=8, smooth=(1, 1)):
    s = bytes([how, v(offset), v(factor), v(width), v(external), points, v(lo), v(hi), opts, cut])
    s += bytes(v(x) for x in cut_values) + bytes([columns, smooth[0], v(smooth[1])])
    return s + bytes(20 - len(s))


def curve(samples, lo=0, hi=None, date=0, kind=0, window=(0, 0)):
    hi = len(samples) if hi is None else hi
    w = bytes(window) if kind & 1 else bytes(v(x) for x in window) if kind & 2 else bytes(2)
    return bytes([kind, len(samples), v(lo), v(hi), v(date)]) + w + bytes(v(x) for x in samples)


ramp = [0, 1, 2, 3, 4, 5, 6, 7]
corpus = {
    "learn-three": settings(how=1, factor=3, width=1) + b"".join(
        curve([x + k * 0.25 for x in ramp], date=k) for k in range(3)),
    "learn-blank": settings(how=2, points=16, lo=0, hi=8, offset=1) + curve(ramp) + curve(ramp[::-1], date=1),
    "learn-external": settings(how=7, external=0.5) + curve(ramp) + curve([1] * 8, date=1),
    "nan-sample": settings(how=1) + curve(ramp) + curve([1, "nan", 2, 3, 4, 5, 6, 7], date=1),
    "nan-template": settings(how=1) + curve(["nan"] * 8) + curve(ramp, date=1),
    "infinite-axis": settings(how=1) + curve(ramp, lo="-inf", hi="inf") + curve(ramp, date=1),
    "windowed": settings(how=1) + curve(ramp, kind=1, window=(2, 5)) + curve(ramp, kind=2, window=(1, 6), date=1),
    "window-outside": settings() + curve(ramp, kind=1, window=(200, 100)) + curve(ramp, kind=2, window=("-inf", "nan")),
    "arrays": settings(cut=1 | (6 << 1), columns=4, smooth=(2, 2)) + b"".join(
        curve([x * (k + 1) / 4 for x in ramp], date=k % 3, kind=(k % 3) << 2) for k in range(9)),
    "array-dates-fall": settings() + b"".join(curve(ramp, date=5 - k, kind=4) for k in range(5)),
    "raster": settings(cut=12 << 1, columns=32) + b"".join(curve(ramp, date=k * 0.5) for k in range(6)),
    "raster-extremes": settings(cut=3 << 1) + curve(["-max"] * 8, date=0) + curve(["max"] * 8, date=3),
    "raster-extremes-wide": settings(cut=3 << 1, columns=20) + curve(["max", "-max"] * 4, date=0)
    + curve(["-max"] * 8, date=3),
    "raster-cut": settings(cut=1 | (4 << 1), cut_values=(2, 6, 1, 3)) + b"".join(curve(ramp, date=k) for k in range(5)),
    "mixed-lengths": settings() + curve(ramp) + curve([1, 2, 3], date=1) + curve([], date=2),
    "edges": settings(how=1, factor="1e6", width="1e20") + curve(["max", "-max", "min", "denorm", "-0", 1, "1e38", 0])
    + curve(["1e6", "-1e6", 0, 0, 0, 0, 0, 0], date="nan"),
    "empty": settings(),
    # Curves on an empty axis: neither a list's envelope nor the arrays' statistics take them.
    "flat-axis": settings() + b"".join(curve([21, 21, 21, k], lo=21, hi=21, date=k, kind=(k % 2) << 2)
                                      for k in range(4)),
    # A valid range that is no number, learned on a template of another spacing.
    "nan-window": settings(how=2, points=16, lo=0, hi=8) + curve(ramp, kind=2, window=("nan", 6))
    + curve(ramp, kind=2, window=(1, "nan"), date=1),
    # Curves on one axis whose width overflows a float: the list's mean and envelopes take every
    # point; the second is the input the fuzz target found.
    "wide-axis": settings() + b"".join(curve(c, lo="-max", hi="max", date=k)
                                       for k, c in enumerate(([1, 5, 3, 8], [4, 2, 6, 0], [7, 8, 0, 1]))),
    "wide-axis-found": bytes.fromhex(
        "0770787072087090000070907080080174e3e4e3e4e3e4e3e4000870907c0000e4e3e400000000087090700870104a0006"
        "70907000000008709070000069e4e3e4e370000069e4e3e4e3e4e3e4000870907c0000e4eee4e4e40000e3e4e3e4e37474"),
    # An axis whose spacing is too small to invert.
    "tiny-axis": settings(how=1) + curve(ramp, lo=0, hi="min") + curve([0, 1, 2, 3, 4], lo=0, hi="min", date=1),
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "curves")
os.makedirs(folder, exist_ok=True)
for name, content in corpus.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(content)
