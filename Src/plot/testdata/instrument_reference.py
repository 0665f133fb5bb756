#!/usr/bin/python3
"""Reference values of the instrument arithmetic, computed independently in single precision.

Each line: a kind, the inputs and the expected results, separated by blanks.
  position min max value -> normalised position (scale 1 for an empty range)
  needle   position -> angle in degrees of the pointer dial (position clamped to 0..1)
  eye      position -> sweep of the wedges, sweep of the extra wedges
  bar      position -> filled fraction (-1: no bar)
  format   width decimals prefix value -> value text for the base, then for bar/trend ('|' separated)
"""
import numpy as np

f = np.float32


def position(lo, hi, v):
    scale = f(1) if f(hi) == f(lo) else f(1) / (f(hi) - f(lo))
    return f((f(v) - f(lo)) * scale)


for lo, hi, v in [(0, 100, 50), (0, 100, -10), (0, 100, 130), (5, 5, 7), (-20, 20, 0), (10, 60, 35),
                  (0, 1e6, 2.5e5), (100, 0, 25)]:
    print("position %r %r %r %.9g" % (lo, hi, v, position(lo, hi, v)))

for p in [-0.5, 0.0, 0.25, 0.5, 1.0, 1.7]:
    c = min(max(p, 0.0), 1.0)
    print("needle %r %.6g" % (p, -165.0 + 150.0 * c))

for p in [-0.3, 0.0, 0.02, 0.5, 1.0, 1.2, 1.5]:
    sweep = 1.0 if f(p) <= f(0.022) else 90.0 * min(p, 1.0)
    extra = 0.0 if p <= 1.0 else 90.0 * (p - 1.0 if p < 1.33 else 0.33)
    print("eye %r %.5g %.5g" % (p, f(sweep), f(extra)))

for p in [-0.1, 0.0, 0.5, 1.0, 2.0]:
    print("bar %r %.6g" % (p, -1 if p < 0 else min(p, 1.0)))

prefixes = {0: (1e-6, "M"), 1: (1e-3, "k"), 2: (1.0, ""), 3: (1e3, "m"), 4: (1e6, "\u00b5")}
for width, decimals, prefix, v in [(0, 2, 2, 1234.5), (4, 2, 2, 1234.5), (4, 2, 2, 3.14159), (4, 2, 1, 1234.0),
                                   (0, 0, 3, 0.0125), (6, 3, 0, 2.5e6), (4, 1, 4, 0.000042)]:
    factor, _ = prefixes[prefix]
    x = float(f(f(v) * f(factor)))
    base = ("%" + "%u.%uf" % (width + decimals + 1, decimals)) % x if width else "%g" % x
    short = ("%" + "1.%uf" % decimals) % x if width else "%g" % x
    print("format %d %d %d %r %s|%s|%s" % (width, decimals, prefix, v, base, short, prefixes[prefix][1]))
