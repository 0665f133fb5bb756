#!/usr/bin/python3
"""Reference of the single-value evaluation, made with numpy apart from the library.

Prints the fixture and what comes of it:
  M value limit position group bench hidden        one measurement (group: index on the group
                                                   page, -1 none); 40 visible, 3 groups and a
                                                   13th group index (12), one hidden, two
                                                   benches
  G index r g b                                    the groups' colours
  R row slot mark1 mark2 text                      per visible row in order: slot with groups
                                                   on, value marked in mode 1 / mode 2, serial
                                                   text colour (0 none, 1 black, 2 grey)
  S mean deviation learned                         the summary (deviation: numpy, double)
  U lo hi                                          the automatic interval before rounding
  I lo hi step                                     the automatic interval and resolution
  D slot percent...                                the value distribution of a used slot
  L slot percent...                                its limit distribution
  J case lo hi step                                a given interval (automatic interval off)
  K case slot percent...                           the value distribution of a used slot there
  P r g b index                                    nearest colour on the palette of line "Q"
  Q r g b ...                                      29 palette colours (index 0 to 28)
Numbers of the fixture have nine significant digits, so 32-bit floats read back exactly."""

import math
import numpy as np


def f9(x):
    return '%.9g' % x


def nice_step(n, lo, hi):
    """The resolution for about n classes (the library's documented rule, written anew)."""
    if n <= 0 or lo >= hi:
        return 1.0, lo, hi
    d = (float(hi) - float(lo)) / n
    p = 1.0
    while d > 10:
        d /= 10
        p *= 10
    while d <= 1:
        d *= 10
        p /= 10
    mantissa = math.ceil(2 * d) / 2 if d < 4 else math.ceil(d)
    step = mantissa * p
    start = math.floor(lo / step + 1e-9) * step
    return np.float32(step), np.float32(start), np.float32(start + n * step)


def main():
    rng = np.random.default_rng(105)
    n = 41
    groups = {1: (200, 30, 30), 4: (20, 40, 30), 12: (250, 250, 0)}
    gid = rng.choice([-1, 1, 4, 12], n)
    v = rng.normal(20.0, 3.0, n).astype(np.float32)
    g = (v + rng.normal(0.5, 2.0, n)).astype(np.float32)
    g[5] = v[5]  # equal: white in both modes
    p = rng.uniform(0, 100, n).astype(np.float32)
    hidden = np.zeros(n, bool)
    hidden[7] = True
    bench = np.where(rng.uniform(size=n) < 0.5, 1, 2)
    for i in range(n):
        print('M', f9(v[i]), f9(g[i]), f9(p[i]), int(gid[i]), int(bench[i]), int(hidden[i]))
    for k, (r, gg, b) in groups.items():
        print('G', k, r, gg, b)
    vis = ~hidden
    for row, i in enumerate(np.flatnonzero(vis)):
        slot = int(gid[i]) if 0 <= gid[i] < 12 else 0
        text = 0
        if gid[i] >= 0:
            text = 1 if sum(groups[int(gid[i])]) > 119 else 2
        print('R', row, slot, int(v[i] > g[i]), int(v[i] < g[i]), text)
    vv = v[vis].astype(np.float64)
    print('S', repr(np.mean(vv)), repr(np.std(vv)), '0')
    # Distribution with groups on: the slots' values and limits span the interval.
    slots = np.array([int(x) if 0 <= x < 12 else 0 for x in gid[vis]])
    allv = np.concatenate([v[vis], g[vis]]).astype(np.float32)
    lo, hi = float(allv.min()), float(allv.max())
    count = int(vis.sum())
    print('U', f9(lo), f9(hi))
    step, lo, hi = nice_step(20 if count < 100 else count // 5, lo, hi)
    print('I', f9(lo), f9(hi), f9(step))
    classes = int(math.ceil((float(hi) - float(lo)) / float(step)))
    edges = float(lo) + float(step) * np.arange(classes + 1)
    edges[-1] = max(edges[-1], float(hi))
    for s in sorted(set(slots)):
        for tag, data in (('D', v[vis][slots == s]), ('L', g[vis][slots == s])):
            h, _ = np.histogram(data.astype(np.float64), bins=edges)
            print(tag, s, ' '.join(repr(x) for x in h * 100.0 / count))
    # A given interval: each slot's values within three standard deviations of their mean
    # (numpy's std), widened by the interval when it is not empty.
    for case, (glo, ghi) in enumerate([(0.0, 0.0), (10.0, 12.0), (25.0, 20.0)]):
        lo = hi = None
        for s in sorted(set(slots)):
            d = v[vis][slots == s].astype(np.float64)
            m, sd = d.mean(), d.std()
            a = float(np.float32(max(d.min(), m - 3 * sd)))
            b = float(np.float32(min(d.max(), m + 3 * sd)))
            lo = a if lo is None else min(lo, a)
            hi = b if hi is None else max(hi, b)
        if glo < ghi:
            lo, hi = min(lo, glo), max(hi, ghi)
        step, lo, hi = nice_step(20 if count < 100 else count // 5, lo, hi)
        print('J', case, glo, ghi, f9(lo), f9(hi), f9(step))
        classes = int(math.ceil((float(hi) - float(lo)) / float(step)))
        edges = float(lo) + float(step) * np.arange(classes + 1)
        edges[-1] = max(edges[-1], float(hi))
        for s in sorted(set(slots)):
            h, _ = np.histogram(v[vis][slots == s].astype(np.float64), bins=edges)
            print('K', case, s, ' '.join(repr(x) for x in h * 100.0 / count))
    pal = rng.integers(0, 256, (29, 3))
    print('Q', ' '.join('%d %d %d' % tuple(c) for c in pal))
    for _ in range(200):
        c = rng.integers(0, 256, 3)
        d = [0.3 * (pal[k][0] - c[0]) ** 2 + 0.59 * (pal[k][1] - c[1]) ** 2 + 0.11 * (pal[k][2] - c[2]) ** 2
             if k not in (0, 3) else math.inf for k in range(29)]
        print('P', c[0], c[1], c[2], int(np.argmin(d)))


main()
