#!/usr/bin/env python3
"""Independent version of the scope's scale rules: prints one case a line,
fields separated by '|', doubles as repr (exact round trip)."""
import math
import random

NORMAL = [1, 1.5, 2, 3, 5, 6, 8]
TIME = [1, 1.2, 2, 3, 4, 5, 6]


def mant_normal(r):
    for limit, m in ((60, 8), (50, 6), (30, 5), (20, 3), (15, 2), (10, 1.5)):
        if r > limit:
            return m
    return 1


def mant_time(r):
    for limit, m in ((50, 6), (40, 5), (30, 4), (20, 3), (12, 2), (10, 1.2)):
        if r > limit:
            return m
    return 1


def divide(lo, hi, n, time):
    low, high, table = (6, 60, mant_time) if time else (8, 80, mant_normal)
    power, exp = 1.0, 0
    lo, hi = float(lo), float(hi)
    r = hi - lo
    if r <= 0:
        r = float(n - 1)
    if n != 10:
        r = r * 10 / n
    while r >= high and exp < 100:
        power *= 10; exp += 1; r /= 10
    while r < low and exp > -100:
        power /= 10; exp -= 1; r *= 10
    m = float(table(r))
    step = m * power
    start = math.trunc(lo / step) * step
    if lo < 0:
        start -= step
    if r == 0:
        start -= step
    return [start, start + n * step, power, exp, m]


def round_step(pos, step):
    start = math.trunc(pos / step + 0.5) * step
    if pos < 0:
        start -= step
    return start


def zoom(scale, n, out, centre, centring, time):
    start, end, power, exp, m = scale
    ladder = TIME if time else NORMAL
    if out:
        if m >= ladder[-1]:
            m, power, exp = 1.0, power * 10, exp + 1
        else:
            m = next((ladder[i + 1] for i in range(len(ladder) - 2, -1, -1) if m >= ladder[i]), ladder[1])
    else:
        below = [ladder[i - 1] for i in range(len(ladder) - 1, 0, -1) if m >= ladder[i]]
        if below:
            m = below[0]
        else:
            m, power, exp = float(ladder[-1]), power * 0.1, exp - 1
    step = m * power
    s = centre - n * step / 2 if centring else start
    start = round_step(s, step)
    return [start, start + n * step, power, exp, float(m)]


def emit(tag, *fields):
    print('|'.join([tag] + [repr(f) for f in fields]))


def main():
    rng = random.Random(25)
    cases = [(0, 100, 10, 0), (0, 70, 10, 0), (-3.2, 9.7, 6, 0), (5, 5, 10, 0),
             (0, 50, 10, 1), (0, 13, 10, 1), (7, 3, 6, 0), (0, 0, 1, 0), (-1e-9, 2e-9, 10, 0)]
    for _ in range(400):
        lo = rng.uniform(-1, 1) * 10 ** rng.uniform(-6, 6)
        hi = lo + abs(rng.gauss(0, 1)) * 10 ** rng.uniform(-6, 6)
        cases.append((lo, hi, rng.choice([4, 6, 10, 12, 20, 40]), rng.choice([0, 1])))
    for lo, hi, n, time in cases:
        emit('div', float(lo), float(hi), n, time, *divide(lo, hi, n, time))
    # Zoom chains: from each division, eight steps alternating direction in runs.
    for lo, hi, n, time in cases[:120]:
        scale = divide(lo, hi, n, time)
        centre = lo + (hi - lo) * 0.3
        for k in range(8):
            out = (k // 3) % 2
            centring = k % 2
            before = list(scale)
            scale = zoom(scale, n, out, centre, centring, time)
            emit('zoom', *before, n, out, float(centre), centring, time, *scale)
    for _ in range(200):
        pos = rng.uniform(-1000, 1000)
        step = rng.choice([0.5, 1.0, 2.0, 3.0, 15.0, 0.02])
        emit('round', pos, step, round_step(pos, step))


main()
