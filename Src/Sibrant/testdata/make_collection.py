#!/usr/bin/python3
"""Reference statistics across the curves of a vector collection, computed with numpy.

Three float32 vectors (x start 0.25, 1.25, -0.75; step 1; 12, 9, 14 samples) on a grid of
intervals of width 2.5 from -2.5. A sample at x belongs to the interval [b, b + 2.5) holding
x + step / 2 (the index of a boundary is rounded half up). Writes collection_reference.txt:
"curve xmin n" followed by the n samples, then per interval "stats j count mean stddev lower upper
maxlower maxupper", then "regression k x y" for the boundary points of the regression polygon.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH = 2.5
START = -2.5


def main():
    rng = np.random.default_rng(2026121720)
    curves = [(0.25, 12), (1.25, 9), (-0.75, 14)]
    data = [(xmin, (rng.standard_normal(n) * 2.0 + 5.0).astype(np.float32)) for xmin, n in curves]
    hi = max(xmin + len(y) for xmin, y in data)
    lo = min(xmin for xmin, _ in data)
    n = int((hi - lo) / WIDTH)
    if hi > START + n * WIDTH:
        n += 1
    lines = []
    for xmin, y in data:
        lines.append('curve %.9g %d' % (xmin, len(y)))
        lines += ['%.9g' % v for v in y]
    spans = [[] for _ in range(n)]
    for xmin, y in data:
        x = xmin + np.arange(len(y), dtype=np.float64)
        j = np.floor((x + 0.5 - START) / WIDTH).astype(int)
        for k in range(n):
            sel = j == k
            if sel.any():
                spans[k].append((x[sel], y[sel].astype(np.float64)))
    for k in range(n):
        means = np.array([s[1].mean() for s in spans[k]])
        mins = np.array([s[1].min() for s in spans[k]])
        maxs = np.array([s[1].max() for s in spans[k]])
        lines.append('stats %d %d %.9g %.9g %.9g %.9g %.9g %.9g' % (
            k, len(means), means.mean(), means.std(), min(0.0, means.min()), max(0.0, means.max()),
            min(0.0, mins.min()), max(0.0, maxs.max())))
    slopes = np.zeros(n)
    intercepts = np.zeros(n)
    for k in range(n):
        var = np.mean([np.var(s[0]) for s in spans[k]])
        cov = np.mean([np.mean((s[0] - s[0].mean()) * (s[1] - s[1].mean())) for s in spans[k]])
        mx = np.mean([s[0].mean() for s in spans[k]])
        my = np.mean([s[1].mean() for s in spans[k]])
        slopes[k] = 0.0 if var == 0 else cov / var
        intercepts[k] = my - slopes[k] * mx
    for k in range(n + 1):
        x = START + k * WIDTH
        left = slopes[max(k - 1, 0)] * x + intercepts[max(k - 1, 0)]
        right = slopes[min(k, n - 1)] * x + intercepts[min(k, n - 1)]
        y = left if k == n else right if k == 0 else (left + right) / 2
        lines.append('regression %d %.9g %.9g' % (k, x, y))
    with open(os.path.join(HERE, 'collection_reference.txt'), 'w') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
