#!/usr/bin/python3
"""The spectral sum inside a drawn area, computed on its own from the rule: for every spectrum
whose row position lies between two neighbouring points, the band y +- w is interpolated
linearly at that position (float32, as the module does); the bins from the one nearest to the
lower edge to the one nearest to the upper edge are summed (dB: as powers, back to dB); the sums
are added up as plain numbers. Prints the array, the points, every spectrum's sum and the total.

cover_area.py lin|db"""

import sys

import numpy as np

f32 = np.float32
mode = sys.argv[1]
n_rows, n_bins, x0, x1 = 40, 128, f32(0), f32(1280)
dates = f32(100) + f32(5) * np.arange(n_rows, dtype=np.float32)
k = np.arange(n_bins, dtype=np.float32)
rows = []
for r in range(n_rows):
    if mode == 'db':
        v = f32(30) + f32(25) * np.sin(k * f32(0.07) + f32(0.3) * f32(r)).astype(np.float32)
    else:
        v = f32(1) + f32(0.5) * k + f32(3) * f32(r % 7)
    rows.append(v.astype(np.float32))
# Points on the row axis (the first on a spectrum's position), y on the bins' axis, half-widths.
points = [(f32(110), f32(300), f32(40)), (f32(151), f32(420), f32(65.5)), (f32(212.5), f32(380), f32(20)),
          (f32(260), f32(700), f32(90))]


def index(x):
    v = f32(n_bins) * (f32(x) - x0) / (x1 - x0) + f32(0.5)
    return int(min(max(int(np.floor(v)) if v >= 0 else int(v), 0), n_bins - 1))


sums = []
for r in range(n_rows):
    e = dates[r]
    s = None
    for j in range(len(points) - 1):
        t0, c0, w0 = points[j]
        t1, c1, w1 = points[j + 1]
        if t0 <= e <= t1:
            lower = f32((f32(e - t0) * f32(c1 - w1) + f32(t1 - e) * f32(c0 - w0)) / f32(t1 - t0))
            upper = f32((f32(e - t0) * f32(c1 + w1) + f32(t1 - e) * f32(c0 + w0)) / f32(t1 - t0))
            vmax = x0 + (x1 - x0) * f32(n_bins - 1) / f32(n_bins)
            if lower > vmax or upper < x0:
                s = 0.0
            else:
                a, b = index(lower), index(upper)
                band = rows[r][a:b + 1].astype(np.float64)
                if b < a:
                    s = 0.0
                elif mode == 'db':
                    s = 10 * np.log10(np.sum(10 ** (band / 10)))
                else:
                    s = float(np.sum(band))
            break
    if s is not None:
        sums.append((float(e), s))

print(n_rows, n_bins, float(x0), float(x1))
for r in range(n_rows):
    print('%.9g' % dates[r], ' '.join('%.9g' % v for v in rows[r]))
print(len(points))
for p in points:
    print(' '.join('%.9g' % v for v in p))
print(len(sums))
for e, s in sums:
    print('%.9g %.9g' % (e, s))
print('%.9g' % sum(s for _, s in sums))
