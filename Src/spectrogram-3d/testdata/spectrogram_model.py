#!/usr/bin/python3
"""The colour map of an array of spectra as the spectrogram window should draw it, in float32.

  python3 spectrogram_model.py CASE PICTURE
      CASE: a line "W H orientation mirror tFrom tTo xFrom xTo zFrom zTo t0 t1 dotStep
      tSection xSection tValue xValue", then one line per curve "date xMin xMax v0 v1 ...".
      PICTURE: W x H bytes, row 0 the bottom row. Prints "ok" or the mismatches.

Each curve goes to one picture line along t (column for orientation 1, row for 0): the curve
at s (the last one whose successor lies above s) for s = max(tFrom, t0) + q pt, resampled with
option 0 onto n = int(extent / p + 0.5) points, its samples placed from the pixel of its x
minimum; a sample's index is int((v - zFrom) 32 / span + 0.5) clamped to 0..31 (NaN 32).
"""
import sys

import numpy as np

from make_reference import option0

F = np.float32


def index(v, z_from, span):
    if np.isnan(v):
        return 32
    s = F(F(F(v - z_from) * F(32)) / span) + F(0.5)
    if not s < 32:
        return 31
    if not s >= 0:
        return 0
    return min(31, int(s))


def curve_at(dates, t, start=0):
    for a in range(start, len(dates) - 1):
        if dates[a + 1] > t:
            return a
    return len(dates) - 1


def model(case):
    head = case[0].split()
    w, h, orient, mirror = int(head[0]), int(head[1]), int(head[2]), int(head[3])
    t_from, t_to, x_from, x_to, z_from, z_to, t0, t1 = (F(v) for v in head[4:12])
    dot, t_sec, x_sec = int(head[12]), int(head[13]), int(head[14])
    t_val, x_val = F(head[15]), F(head[16])
    curves = []
    for line in case[1:]:
        f = line.split()
        curves.append((F(f[0]), F(f[1]), F(f[2]), np.array([F(v) for v in f[3:]], dtype=F)))
    dates = [c[0] for c in curves]
    pic = np.full((h, w), 32, dtype=np.uint8)
    span = F(z_to - z_from) or F(1)
    first = curves[0]
    spacing = F((first[2] - first[1]) / F(len(first[3])))
    if F(F(x_to - x_from) * F(3)) < F(F(2) * spacing):
        return pic
    T, X = (w, h) if orient == 1 else (h, w)
    p = F(F(x_to - x_from) / F(X))
    n = int(F(F(first[2] - first[1]) / p) + F(0.5))
    s = max(t_from, t0)
    pt = F(F(t_to - t_from) / F(T)) or F(1)
    q = 0 if t_from > t0 else int(F(F(t0 - t_from) / pt) + F(0.5))
    k = curve_at(dates, s)
    g = curve_at(dates, t1)
    hh = curve_at(dates, F(0))
    l = F(1) if g == hh else F(F(t1 - t0) / F(g - hh))
    while k >= 0 and k <= g and q < T:
        line = T - q - 1 if mirror else q
        work = option0(curves[k][3], n)
        x_min = first[1]
        pixel, sample = 0, 0
        if x_min >= x_from:
            pixel = int(F(F(x_min - x_from) / p) + F(0.5))
        else:
            sample = int(F(F(x_from - x_min) / p) + F(0.5))
        while sample < n and pixel < X:
            i = index(work[sample], z_from, span)
            if orient == 1:
                pic[pixel, line] = i
            else:
                pic[line, pixel] = i
            sample += 1
            pixel += 1
        q += 1
        s = F(s + pt)
        if s > F(t1 + l):
            break
        k = curve_at(dates, s, k)
    if t_from != t_to and x_from != x_to:
        a = F(F(t_val - t_from) / F(t_to - t_from))
        b = F(F(x_val - x_from) / F(x_to - x_from))
        px = int(F((a if orient == 1 else b) * F(w)))
        py = int(F(((F(1) - b) if orient == 1 else (F(1) - a)) * F(h)))
        row, col = h - py - 1, px
        rows = [row] if (x_sec if orient == 1 else t_sec) else []
        cols = [col] if (t_sec if orient == 1 else x_sec) else []
        for r in rows:
            if 0 <= r < h:
                pic[r, 0:w:dot] = 32
        for c in cols:
            if 0 <= c < w:
                pic[0:h:dot, c] = 32
    return pic


def main():
    with open(sys.argv[1]) as f:
        case = [line for line in f.read().splitlines() if line.strip()]
    wanted = model(case)
    h, w = wanted.shape
    got = np.frombuffer(open(sys.argv[2], 'rb').read(), dtype=np.uint8).reshape(h, w)
    bad = np.argwhere(got != wanted)
    if len(bad) == 0:
        print('ok')
        return
    r, c = bad[0]
    print('%d mismatches, first at column %d row %d: got %d, wanted %d'
          % (len(bad), c, r, got[r, c], wanted[r, c]))


if __name__ == '__main__':
    main()
