#!/usr/bin/python3
"""Reference of the single-value and scalar-track limits in numpy float32.

Input file, one case a line:
  sv <name> count mean msq tc pct sigma offset min max mode base evalon
      tc < 0: no time constant (factor 0); base < 0: no learn procedure (learned once is enough)
  track <name> tc pct sigma offset mode base start step raising
  point cell value count mean msq          (points of the last track, cell order)
  poly how x0 y0 x1 y1 ...                 (polygons of the last track in the order applied;
                                            how 0 caps / 1 floors the upper limit, 2 caps /
                                            3 floors the lower limit)
Output: "sv <name> limit direction reference" and "track <name> upper... ; lower..." with the
floats as hex patterns.

Width = centre * 0.01 * percent + sigma * stddev + offset, stddev = sqrt((ms - mean^2) * c),
0 when not positive, c the correction factor of exponential forgetting for count n and time
constant T (whole): 1 for T <= 0 or n <= 1; (1 + e) / (2 e) with e = exp(-1/T) when n/T > 45;
n / (n - 1) for T >= 10000; else (1 + e)(1 - exp(-n/T)) / (2 (e - exp(-n/T))).
A single value counts as learned when count > 0 and count >= base (signed): the limit is
mean - width (lower) or mean + width (upper), clamped to max then to min; else min (lower),
max (upper); mode 3 gives max and no direction, other modes 0 and no direction.
A track cell's centre is its mean when learned at all, else the measured value; upper/lower =
centre +/- width. Polygons act on cells c0 <= cell < c1 of each segment (cells of the segment
ends, trunc((x - start) / step) clamped at 0; falling intervals move a cell above the start by
one) with the value y0 + (p - x0) * slope at the cell position p = (cell + r) * step + start
(r = 1 rising, 0 falling); cells below the base count (or not learned) are unlearned: caps of
the upper limit and floors of the lower limit set them, the others leave them.
"""
import math
import struct
import sys

import numpy as np

f32 = np.float32


def hexf(v):
    return struct.pack('>f', float(f32(v))).hex()


def corr_factor(n, tau):
    if tau <= 0 or n <= 1:
        return f32(1.0)
    t = float(tau)
    e = math.exp(-1.0 / t)
    q = n / t
    if q > 45.0:
        return f32((1.0 + e) / (2.0 * e))
    if tau >= 10000:
        return f32(n / (n - 1))
    return f32((1.0 + e) * (1.0 - math.exp(-q)) / (2.0 * (e - math.exp(-q))))


def width(count, mean, msq, tc, pct, sigma, offset, centre):
    c = f32(0.0) if tc < 0 else corr_factor(count, int(tc))
    v = f32((f32(msq) - f32(mean) * f32(mean)) * c)
    sd = f32(np.sqrt(v)) if v > 0 else f32(0.0)
    return f32(f32(f32(f32(centre) * f32(0.01)) * f32(pct)) + f32(sd * f32(sigma))) + f32(offset)


def single_value(fields):
    count, mean, msq, tc, pct, sigma, offset, lo, hi, mode, base, evalon = fields
    count, mode, base, evalon = int(count), int(mode), int(base), int(evalon)
    mean, lo, hi = f32(mean), f32(lo), f32(hi)
    direction = mode
    learned = count != 0 and count >= base
    if learned and mode in (1, 2):
        w = width(count, mean, msq, float(tc), pct, sigma, offset, mean)
        limit = f32(mean - w) if mode == 1 else f32(mean + w)
        limit = max(min(limit, hi), lo)
    elif mode == 1:
        limit = lo
    elif mode == 2:
        limit = hi
    elif mode == 3:
        limit, direction = hi, 0
    else:
        limit, direction = f32(0.0), 0
    return limit, (direction if evalon == 1 else 0), mean


def track(spec, points, polygons):
    tc, pct, sigma, offset, mode, base, start, step, raising = spec
    mode, base, raising = int(mode), int(base), int(raising)
    base_u = base & 0xFFFFFFFF
    start, step = f32(start), f32(step)
    upper, lower = {}, {}
    for cell, value, count, mean, msq in points:
        centre = f32(mean) if count != 0 else f32(value)
        w = width(count, mean, msq, float(tc), pct, sigma, offset, centre)
        upper[cell] = f32(centre + w)
        lower[cell] = f32(centre - w)
    counts = {p[0]: p[2] for p in points}
    for how, xy in polygons:
        if not xy:
            continue
        pts = list(zip(xy[0::2], xy[1::2]))

        def cell_of(x):
            c = max(0, math.trunc((float(f32(x)) - float(start)) / float(step)))
            if not raising and f32(x) > start:
                c += 1
            return c
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            c0, c1 = cell_of(x0), cell_of(x1)
            if not c0 < c1:
                continue
            slope = f32(f32(f32(y1) - f32(y0)) / f32(f32(x1) - f32(x0)))
            for cell in sorted(upper):
                if not c0 <= cell < c1:
                    continue
                p = f32(f32(f32(cell + (1 if raising else 0)) * step) + start)
                y = f32(f32(y0) + f32(f32(p - f32(x0)) * slope))
                learned = counts[cell] != 0 and counts[cell] >= base_u
                if how == 0:
                    upper[cell] = min(upper[cell], y) if learned else y
                elif how == 1 and learned:
                    upper[cell] = max(upper[cell], y)
                elif how == 2 and learned:
                    lower[cell] = min(lower[cell], y)
                elif how == 3:
                    lower[cell] = max(lower[cell], y) if learned else y
    return upper, lower


def main():
    lines = [l.split() for l in open(sys.argv[1]) if l.strip()]
    out = []
    current = None

    def flush():
        if current is None:
            return
        name, spec, points, polygons = current
        upper, lower = track(spec, points, polygons)
        cells = sorted(upper)
        out.append('track %s %s ; %s' % (name, ' '.join(hexf(upper[c]) for c in cells),
                                         ' '.join(hexf(lower[c]) for c in cells)))
    for f in lines:
        if f[0] == 'sv':
            limit, direction, reference = single_value([float(x) for x in f[2:]])
            out.append('sv %s %s %d %s' % (f[1], hexf(limit), direction, hexf(reference)))
        elif f[0] == 'track':
            flush()
            current = (f[1], [float(x) for x in f[2:]], [], [])
        elif f[0] == 'point':
            cell, value, count, mean, msq = f[1:]
            current[2].append((int(cell), float(value), int(count), float(mean), float(msq)))
        elif f[0] == 'poly':
            current[3].append((int(f[1]), [float(x) for x in f[2:]]))
    flush()
    print('\n'.join(out))


if __name__ == '__main__':
    main()
