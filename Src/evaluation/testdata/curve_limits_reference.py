#!/usr/bin/python3
"""Reference of learned, chimney, polygon and hat limits of curves (numpy float32, scipy).

Input file, one item a line:
  curve <name> n dx count tc pct sigma offset mode left right base
      (tc < 0: no time constant; base < 0: no learn procedure)
  mean v...        the learned mean curve (absent or empty: nothing learned)
  msq v...         the learned mean of squares
  poly <op> factor x y x y ...    op set, min or max; the polygons of the mode's side, in order
  hat lo hi value                 a constant over the lines of the interval lo..hi (x units)
  chimney <name> dx left right mode   then "limit v...": the chimney alone
Output: "curve <name> state hex..." and "chimney <name> hex..." with the limit values as float32
hex patterns.

The correction factor and the hex patterns are those of limits_reference.py.
A curve counts as learned when the learned mean has n lines, count > 0 and count >= base
(base >= 0). Learned: limit = mean +/- (mean * 0.01 * pct + sigma * stddev + offset) with the
correction factor of exponential forgetting, then the chimney: each
line the maximum (upper) or minimum (lower) of the unwidened limit from `right` lines below to
`left` lines above, each side trunc(width / dx + 0.5) capped at 50 lines; then the polygons.
Not learned: the polygon of the limit side; with no polygon and no hat the state becomes 0.
A polygon maps its x values to lines round(x * factor / dx) clamped to 0..n-1 and is
interpolated over the lines with numpy.interp (flat before the first and after the last point).
A hat sets the lines round(lo / dx) .. min(round(hi / dx), n - 1) to its value.
"""
import math
import struct
import sys

import numpy as np
from scipy.ndimage import maximum_filter1d, minimum_filter1d

from limits_reference import corr_factor, hexf

f32 = np.float32


def chimney_lines(width, dx):
    return min(50, max(0, math.trunc(float(f32(f32(width) / f32(dx)) + f32(0.5)))))


def solve(case):
    n, dx, count, tc, pct, sigma, offset, mode, left, right, base = case['spec']
    n, count, mode, base = int(n), int(count), int(mode), int(base)
    dx = f32(dx)
    mean = np.array(case['mean'], dtype=f32)
    msq = np.array(case['msq'], dtype=f32)
    limit = np.zeros(n, dtype=f32)
    learned = base >= 0 and len(mean) == n and count > 0 and count >= base
    state = mode
    if learned:
        c = f32(0.0) if tc < 0 else corr_factor(count, int(tc))
        var = (msq - mean * mean) * c
        sd = np.where(var > 0, np.sqrt(np.maximum(var, f32(0))), f32(0)).astype(f32)
        sign = f32(1.0) if mode == 2 else f32(-1.0)
        limit = (mean + sign * (mean * f32(0.01) * f32(pct) + sd * f32(sigma) + f32(offset))).astype(f32)
        limit = chimney(limit, dx, left, right, mode)
    written = False
    for op, factor, xy in case['polys']:
        xs = [float(f32(x)) for x in xy[0::2]]
        ys = [float(f32(y)) for y in xy[1::2]]
        lines = [min(n - 1, max(0, math.trunc(float(f32(f32(f32(x) * f32(factor)) / dx)) + 0.5))) for x in xs]
        values = np.interp(np.arange(n), lines, ys).astype(f32)
        if op == 'set':
            limit = values
        elif op == 'min':
            limit = np.minimum(limit, values)
        else:
            limit = np.maximum(limit, values)
        written = True
    for lo, hi, value in case['hats']:
        first = math.trunc(float(f32(f32(lo) / dx)) + 0.5)
        last = min(math.trunc(float(f32(f32(hi) / dx)) + 0.5), n - 1)
        if first <= n - 1:
            limit[first:last + 1] = f32(value)
            written = True
    if not learned and not written:
        state = 0
    return state, limit


def chimney(limit, dx, left, right, mode):
    nl, nr = chimney_lines(left, dx), chimney_lines(right, dx)
    size = nl + nr + 1
    flt = maximum_filter1d if mode == 2 else minimum_filter1d
    return flt(np.array(limit, dtype=f32), size=size, origin=nr - size // 2, mode='nearest').astype(f32)


def main():
    out = []
    chimneys = []
    case = None
    for fields in (l.split() for l in open(sys.argv[1]) if l.strip()):
        if fields[0] == 'chimney':
            case = {'name': fields[1], 'spec': [float(x) for x in fields[2:]], 'limit': []}
            chimneys.append(case)
        elif fields[0] == 'limit':
            case['limit'] = [float(x) for x in fields[1:]]
        elif fields[0] == 'curve':
            case = {'name': fields[1], 'spec': [float(x) for x in fields[2:]], 'mean': [], 'msq': [],
                    'polys': [], 'hats': []}
            out.append(case)
        elif fields[0] in ('mean', 'msq'):
            case[fields[0]] = [float(x) for x in fields[1:]]
        elif fields[0] == 'poly':
            case['polys'].append((fields[1], float(fields[2]), [float(x) for x in fields[3:]]))
        elif fields[0] == 'hat':
            case['hats'].append(tuple(float(x) for x in fields[1:]))
    for case in chimneys:
        dx, left, right, mode = case['spec']
        print('chimney %s %s' % (case['name'], ' '.join(hexf(v) for v in chimney(case['limit'], dx, left, right,
                                                                                  int(mode)))))
    for case in out:
        state, limit = solve(case)
        print('curve %s %d %s' % (case['name'], state, ' '.join(hexf(v) for v in limit)))


main()
