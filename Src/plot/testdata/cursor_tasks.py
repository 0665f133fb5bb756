#!/usr/bin/env python3
"""Reference values of cursor tasks and of the minimum and maximum between two cursors.

Prints one line per case: "<curve> <kind> <x1> <x2> <value or none>" for the tasks and
"M <curve> <lo> <hi> <min> <max>" for the extremes between cursors. The curves are built by the
same integer formulas as in the test, so that both sides hold the same float32 samples.
"""
import numpy as np

f32 = np.float32


def vector_samples(n):
    i = np.arange(n)
    return (((i * 37) % 23) - 11 + 0.25 * i).astype(np.float32)


V_N, V_X0, V_STEP = 50, f32(2.0), f32(0.5)
V = vector_samples(V_N)
V_RANGE = (V_X0, f32(f32(V_N) * V_STEP + V_X0))

P_X = np.array([1.0, 2.5, 4.0, 4.5, 7.0, 9.0, 12.0], dtype=np.float32)
P_Y = np.array([3.0, -1.0, 6.5, 2.0, 8.0, -4.0, 5.0], dtype=np.float32)


def index_a(x):
    """Index of x in the vector: samples over [x0; x0 + n step], rounded half up, towards 0."""
    a, b = V_RANGE
    return int(f32(f32(f32(V_N) * f32(f32(x) - a)) / f32(b - a)) + f32(0.5))


def vector_task(kind, x1, x2):
    last = V_N - 1
    if kind == 0:
        i = index_a(x1)
        return None if i < 0 or i > last else float(V[i])
    i1, i2 = index_a(x1), index_a(x2)
    if i2 < 0 or i1 > last or i2 < i1:
        return None
    i1, i2 = min(max(i1, 0), last), min(max(i2, 0), last)
    s = V[i1:i2 + 1].astype(np.float64)
    if kind == 2:
        return s.sum()
    if kind == 3:
        return np.sqrt((s * s).sum() / len(s))
    if kind == 4:
        return s.mean()
    return s.max()


def polygon_task(kind, x1, x2):
    lo, hi = P_X.min(), P_X.max()
    if kind == 0:
        return float(np.interp(x1, P_X, P_Y)) if lo <= x1 <= hi else None
    if kind != 1 or lo > x2 or x1 > hi:
        return None
    inside = (P_X >= x1) & (P_X <= x2)
    return float(P_Y[inside].max()) if inside.any() else None


VECTOR_CASES = [
    (0, 5.3, 0), (0, 2.0, 0), (0, 1.0, 0), (0, 26.9, 0), (0, 26.5, 0),
    (1, 4, 9), (2, 4, 9), (3, 4, 9), (4, 4, 9),
    (1, -5, 6), (2, -5, 6), (3, -5, 6), (4, -5, 6),
    (1, 20, 40), (2, 20, 40), (3, 20, 40), (4, 20, 40),
    (2, -100, 100), (3, -100, 100),
    (2, -10, 1), (1, 28, 30), (4, 9, 4), (2, 7.3, 7.3),
]
POLYGON_CASES = [
    (0, 3.0, 0), (0, 1.0, 0), (0, 12.0, 0), (0, 0.5, 0), (0, 12.5, 0),
    (1, 2.0, 8.0), (1, 0.0, 4.2), (1, 8.0, 30.0), (1, 4.6, 6.9), (1, 13, 20), (1, -3, 0.5),
    (2, 2.0, 8.0), (3, 2.0, 8.0), (4, 2.0, 8.0),
]


def fmt(v):
    return "none" if v is None else repr(float(v))


for kind, x1, x2 in VECTOR_CASES:
    print("V", kind, x1, x2, fmt(vector_task(kind, x1, x2)))
for kind, x1, x2 in POLYGON_CASES:
    print("P", kind, x1, x2, fmt(polygon_task(kind, x1, x2)))

# Extremes between two cursors (lo < hi, both inside the curve: the end of the range maps
# one past the last sample).
for lo, hi in [(4.0, 6.0), (2.0, 27.0), (9.9, 26.1)]:
    i1 = min(max(index_a(lo), 0), V_N - 1)
    i2 = min(max(index_a(hi), i1), V_N - 1)
    s = V[i1:i2 + 1]
    print("M V", lo, hi, repr(float(s.min())), repr(float(s.max())))
for lo, hi in [(2.0, 8.0), (4.1, 4.4), (3.0, 12.0), (4.0, 6.0)]:
    inside = (P_X >= lo) & (P_X < hi)
    if inside.any():
        a, b = P_Y[inside].min(), P_Y[inside].max()
    else:
        a, b = sorted([np.interp(lo, P_X, P_Y), np.interp(hi, P_X, P_Y)])
    print("M P", lo, hi, repr(float(a)), repr(float(b)))
