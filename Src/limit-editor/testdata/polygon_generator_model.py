#!/usr/bin/python3
"""Model of the polygon generator in numpy, for the tests.

    polygon_generator_model.py CURVES rule gridX gridY tolerance intervalMean offset factor
                               additional fixedSlope slope fixedPoint pointX pointY globalMax globalMin

CURVES holds one curve a line: "vector x0 dx y0 y1 ..." or "polygon x0 y0 x1 y1 ...". The curves'
grid statistics are those of the curve collections: the x range is cut into intervals of the grid
step starting at a multiple of it; a curve's samples in an interval give one value (their mean,
or their maximum), and the intervals take the mean and population deviation (rule 0), the
regression line of the samples (rule 1) or the largest value (rule 2) over the curves.

Prints "fail", or "ok", then "line slope pointX pointY", then one line "x low high" per point:
the y value, given as two candidates where the unrounded value lies within a hair of a rounding
border of the y grid (float against double).
"""
import math
import sys

import numpy as np


def read_curves(path):
    curves = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            values = np.array([float(v) for v in parts[1:]])
            if parts[0] == "vector":
                curves.append(("vector", values[0], values[1], values[2:]))
            else:
                curves.append(("polygon", values[0::2], values[1::2]))
    return curves


def x_range(curve):
    if curve[0] == "vector":
        return curve[1], curve[1] + len(curve[3]) * curve[2]
    return curve[1].min(), curve[1].max()


def grid(curves, width):
    lo = min(x_range(c)[0] for c in curves)
    hi = max(x_range(c)[1] for c in curves)
    if width > 0:
        start = math.trunc(lo / width) * width
        if lo < 0:
            start -= width
        n = int((hi - lo) / width)
        if hi > start + n * width:
            n += 1
    else:
        width = (int((hi - lo) * 0.0105) + 0.5) * 100.0
        start, n = lo, 1
    return start, width, n


def spans(curves, start, width, n):
    """(interval, x positions, y values) of every curve in every interval it reaches."""
    for c in curves:
        if c[0] == "vector":
            _, x0, dx, y = c
            length = len(y)

            def index(x):
                return int(length * (x - x0) / (length * dx) + 0.5)

            end = start
            e = index(start)
            for j in range(n):
                s = e
                if s >= length:
                    break
                end += width
                e = index(end)
                if e < 0:
                    continue
                first, last = max(s, 0), min(e, length)
                if last > first:
                    yield j, x0 + np.arange(first, last) * dx, y[first:last]
        else:
            _, x, y = c
            if start > x[-1]:
                continue
            k, end = 0, start
            for j in range(n):
                if k >= len(x):
                    break
                end += width
                first = k
                while k < len(x) and x[k] < end:
                    k += 1
                if k > first:
                    yield j, x[first:k], y[first:k]


def fill_gaps(v, counts, combine):
    for j in range(1, len(v) - 1):
        if counts[j] == 0:
            v[j] = combine(v[j - 1], v[j + 1])


def mean_stddev(curves, width, interval_mean):
    start, width, n = grid(curves, width)
    values = [[] for _ in range(n)]
    for j, _, y in spans(curves, start, width, n):
        values[j].append(y.mean() if interval_mean else y.max())
    counts = [len(v) for v in values]
    mean = np.array([np.mean(v) if v else 0.0 for v in values])
    dev = np.array([np.std(v) if v else 0.0 for v in values])
    fill_gaps(mean, counts, lambda a, b: (a + b) / 2)
    fill_gaps(dev, counts, lambda a, b: (a + b) / 2)
    return start, width, mean, dev


def boundaries(start, width, n):
    return start + np.arange(n + 1) * width


def regression_polygon(curves, width):
    start, width, n = grid(curves, width)
    sums = np.zeros((n, 4))
    counts = np.zeros(n)
    for j, x, y in spans(curves, start, width, n):
        sums[j] += [x.mean(), y.mean(), np.var(x), np.mean((x - x.mean()) * (y - y.mean()))]
        counts[j] += 1
    slopes = np.zeros(n)
    intercepts = np.zeros(n)
    for j in range(n):
        if counts[j] < 1:
            continue
        mx, my, var, cov = sums[j] / counts[j]
        slopes[j] = 0.0 if var == 0 else cov / var
        intercepts[j] = my - slopes[j] * mx
    xs = boundaries(start, width, n)
    ys = []
    for k, x in enumerate(xs):
        if k == 0:
            ys.append(slopes[0] * x + intercepts[0])
        elif k == n:
            ys.append(slopes[n - 1] * x + intercepts[n - 1])
        else:
            ys.append((slopes[k - 1] * x + intercepts[k - 1] + slopes[k] * x + intercepts[k]) / 2)
    return xs, np.array(ys)


def linear_polygon(curves, width, intercept, slope):
    start, width, n = grid(curves, width)
    xs = boundaries(start, width, n)
    return xs, slope * xs + intercept


def overall_mean(curves):
    mx = np.mean([sum(x_range(c)) / 2 if c[0] == "vector" else c[1].mean() for c in curves])
    my = np.mean([c[3].mean() if c[0] == "vector" else c[2].mean() for c in curves])
    return mx, my


def maximum_polygon(curves, width, interval_mean):
    if any(c[0] != "vector" for c in curves):
        raise SystemExit("the model's maximum knows vector curves only")
    start, width, n = grid(curves, max(width, curves[0][2]))
    upper = np.zeros(n)  # the envelope starts at 0
    counts = np.zeros(n)
    for j, _, y in spans(curves, start, width, n):
        upper[j] = max(upper[j], y.mean() if interval_mean else y.max())
        counts[j] += 1
    fill_gaps(upper, counts, max)
    xs = boundaries(start, width, n)
    ys = [upper[0]] + [max(upper[k - 1], upper[k]) for k in range(1, n)] + [upper[n - 1]]
    return xs, np.array(ys, dtype=float)


def reduce_straight_lines(xs, ys, angle, max_run):
    xs, ys = list(xs), list(ys)
    if len(xs) < 3 or angle == 0:
        return xs, ys
    tolerance = angle * 0.01745329252
    anchor = run = 0
    mean = 0.0

    def direction(a, b):
        return math.atan2(ys[b] - ys[a], xs[b] - xs[a])

    while len(xs) >= 3 and anchor < len(xs) - 2:
        d1, d2 = direction(anchor, anchor + 1), direction(anchor, anchor + 2)
        mean = (run * mean + d1) / (run + 1)
        if tolerance > abs(mean - d2) and run < max_run:
            del xs[anchor + 1], ys[anchor + 1]
            tolerance *= 0.92
            run += 1
        else:
            anchor += 1
            tolerance = angle * 0.01745329252
            run = 0
            mean = 0.0
    return xs, ys


def main():
    curves = read_curves(sys.argv[1])
    a = [float(v) for v in sys.argv[2:]]
    rule, grid_x, grid_y, tolerance, interval_mean, offset, factor, additional = a[:8]
    fixed_slope, slope, fixed_point, px, py, gmax, gmin = a[8:15]
    values = [v for c in curves for part in c[1:] for v in np.atleast_1d(part)]
    if not curves or not np.all(np.isfinite(values)) or not np.all(np.isfinite(a)):
        print("fail")
        return
    if rule == 0:
        start, width, mean, dev = mean_stddev(curves, grid_x, interval_mean == 1)
        v = mean + offset + factor * dev
        n = len(v)
        xs = start + np.arange(n + 1) * width
        ys = np.concatenate([[v[0]], (v[:-1] + v[1:]) / 2, [v[-1]]])
    elif rule == 1:
        if fixed_slope and fixed_point:
            xs, ys = linear_polygon(curves, grid_x, py - offset - px * slope, slope)
        elif fixed_slope or fixed_point:
            mx, my = overall_mean(curves)
            if fixed_slope:
                px, py = 0.0, my - slope * mx
                intercept = py
            else:
                py -= offset
                if mx != px:
                    slope = (my - py) / (mx - px)
                else:
                    wx, wy = regression_polygon(curves, 0.0)
                    slope = (wy[1] - wy[0]) / (wx[1] - wx[0])
                intercept = py - px * slope
            xs, ys = linear_polygon(curves, grid_x, intercept, slope)
            py += offset
        else:
            xs, ys = regression_polygon(curves, grid_x)
            slope = 0.0 if xs[1] == xs[0] else (ys[1] - ys[0]) / (xs[1] - xs[0])
            for i in range(2, len(xs)):
                if xs[i] != xs[i - 1]:
                    slope = ((i - 1) * slope + (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])) / i
            px, py = 0.0, ys[0] - xs[0] * slope + offset
        ys = ys + offset
    else:
        xs, ys = maximum_polygon(curves, grid_x, interval_mean == 1)
        ys = ys * (1 + additional) + offset
    ys = np.clip(ys, gmin, gmax)
    low, high = ys.copy(), ys.copy()
    if grid_y > 0:
        scaled = ys / grid_y + 0.5
        low = np.trunc(scaled) * grid_y
        high = low.copy()
        near = np.abs(scaled - np.round(scaled)) < 2e-4 * np.maximum(1.0, np.abs(scaled))
        low[near] = np.trunc(scaled[near] - 0.01) * grid_y
        high[near] = np.trunc(scaled[near] + 0.01) * grid_y
    if rule == 2 and grid_x > 0:
        # exact collinearity only: the reduction runs on the rounded values
        xs, low = reduce_straight_lines(xs, low, tolerance, 5)
        high = low
    print("ok")
    print("line %.9g %.9g %.9g" % (slope, px, py))
    for x, lo, hi in zip(xs, low, high):
        print("%.9g %.9g %.9g" % (x, lo, hi))


main()
