#!/usr/bin/python3
"""The single-value fixture: boxes of 30 measurements each, with 32-bit values, limits,
positions and learned averages, some measurements hidden, marked or in focus; and what numpy
makes of the visible ones in double precision. Lines:
  M box value limit position learned hidden marked focus
  S box n mean mean_of_squares deviation minimum maximum mean_limit position_min position_max
    first_visible_or_focus_value its_limit its_position its_learned last_learned
Numbers are printed with nine significant digits, so a 32-bit float reads back exactly."""

import numpy as np


def f9(x):
    return '%.9g' % x


def main():
    rng = np.random.default_rng(131)
    boxes = []
    # Spread values, a few hidden, one in focus.
    n = 30
    v = rng.normal(50.0, 12.0, n).astype(np.float32)
    g = (v + rng.uniform(1.0, 5.0, n)).astype(np.float32)
    p = rng.uniform(-10.0, 400.0, n).astype(np.float32)
    l = rng.normal(48.0, 1.0, n).astype(np.float32)
    hidden = np.zeros(n, bool)
    hidden[[0, 7, 19]] = True
    marked = np.zeros(n, bool)
    marked[[3, 4, 11, 28]] = True
    focus = np.zeros(n, bool)
    focus[12] = True
    boxes.append((v, g, p, l, hidden, marked, focus))
    # Values near 1000 within a hundredth: 32-bit squares would lose the deviation.
    v2 = (1000.0 + rng.uniform(-0.01, 0.01, n)).astype(np.float32)
    g2 = np.full(n, 1000.005, np.float32)
    p2 = rng.uniform(0.0, 1.0, n).astype(np.float32)
    l2 = np.full(n, 1000.0, np.float32)
    h2 = np.zeros(n, bool)
    h2[1] = True
    boxes.append((v2, g2, p2, l2, h2, np.zeros(n, bool), np.zeros(n, bool)))
    # Equal values: the difference of mean of squares and squared mean is 0 or just below.
    v3 = np.full(n, 0.1, np.float32)
    boxes.append((v3, v3.copy(), v3.copy(), v3.copy(), np.zeros(n, bool), np.zeros(n, bool), np.zeros(n, bool)))

    for b, (v, g, p, l, h, m, f) in enumerate(boxes):
        for i in range(len(v)):
            print('M', b, f9(v[i]), f9(g[i]), f9(p[i]), f9(l[i]), int(h[i]), int(m[i]), int(f[i]))
        vis = ~h
        vv = v[vis].astype(np.float64)
        mean = np.mean(vv)
        msq = np.mean(vv * vv)
        dev = np.std(vv)
        idx = np.flatnonzero(vis)
        cur = idx[0]
        for i in idx:
            if f[i]:
                cur = i
        print('S', b, vis.sum(), repr(mean), repr(msq), repr(dev), f9(vv.min()), f9(vv.max()),
              repr(np.mean(g[vis].astype(np.float64))), f9(p[vis].min()), f9(p[vis].max()),
              f9(v[cur]), f9(g[cur]), f9(p[cur]), f9(l[cur]), f9(l[idx[-1]]))


main()
