#!/usr/bin/python3
"""Writes bench_reference.txt: the numpy model's results for the loads of AntrelBench (the
curves are exact formulas, see the benchmark). Run with Debian's python3 (python3-numpy):

    /usr/bin/python3 make_bench_reference.py > bench_reference.txt

Format: one line per field, "<name> <values...>".
"""
import math

import numpy as np

from antrel_grid import intervals

f32 = np.float32
out = []


def put(name, values):
    values = np.atleast_1d(np.asarray(values, dtype=np.float64))
    out.append(name + " " + " ".join("%.9g" % v for v in values))


# 1000 spectra of 4096 points learned under the default time scale, then the limit
# 1 + mean + 2 * deviation widened over 5 points.
POINTS, SPECTRA = 4096, 1000
i = np.arange(POINTS)
mean = np.zeros(POINTS, dtype=np.float32)
square = np.zeros(POINTS, dtype=np.float32)
md = np.zeros(POINTS)
sd = np.zeros(POINTS)
for k in range(SPECTRA):
    v = (((i * 7 + k * 13) % 101).astype(np.float32) * f32(0.125) + f32(k % 3)).astype(np.float32)
    t = k + 1
    f = f32(0) if t <= 1 else f32((t - 1) / t)
    w = f32(1) - f
    mean = (mean * f).astype(np.float32)
    square = (square * f).astype(np.float32)
    mean = ((w * v).astype(np.float32) + mean).astype(np.float32)
    square = (((w * v).astype(np.float32) * v).astype(np.float32) + square).astype(np.float32)
    md = md * float(f) + float(w) * v.astype(np.float64)
    sd = sd * float(f) + float(w) * v.astype(np.float64) * v.astype(np.float64)
var = sd - md * md
dev = np.where(var > 0, np.sqrt(np.maximum(var, 0)), 0).astype(np.float32)
limit = ((f32(2) * dev).astype(np.float32) + mean).astype(np.float32)
limit = (limit + f32(1)).astype(np.float32)
n = 5
raw = limit.copy()
for p in range(POINTS):
    limit[p] = raw[max(0, p - n):min(POINTS - 1, p + n - 1) + 1].max()
put("learn.mean", mean)
put("learn.limit", limit)

# 20 arrays of 200 curves of 512 points; array a's curve j is dated j + 0.04 a.
ARRAYS, CURVES, WIDTH = 20, 200, 512
x = np.arange(WIDTH)
dates = [np.array([f32(j) + f32(a) * f32(0.04) for j in range(CURVES)], dtype=np.float32) for a in range(ARRAYS)]


def curve(a, j):
    return (((x * 3 + j * 5 + a * 11) % 97).astype(np.float32) * f32(0.25)).astype(np.float32)


def in_force(d, t):
    later = np.nonzero(d[1:] > t)[0]
    return int(later[0]) if len(later) else len(d) - 1


grid = intervals([list(d) for d in dates])
put("sca.count", [len(grid)])
picked = list(range(0, len(grid), 37)) + [len(grid) - 1]
put("sca.picked", picked)
share = f32(1) / f32(ARRAYS)
for g in picked:
    curves = [curve(a, in_force(dates[a], grid[g])) for a in range(ARRAYS)]
    total = curves[0].copy()
    for c in curves[1:]:
        total = (total + c).astype(np.float32)
    put("sca.date%d" % g, [grid[g]])
    put("sca.mean%d" % g, (total * share).astype(np.float32))
    put("sca.max%d" % g, np.max(curves, axis=0))

print("\n".join(out))
