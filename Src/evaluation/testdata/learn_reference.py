#!/usr/bin/python3
"""Reference of limit learning in numpy float32, printed for the learn-store tests.

The forgetting factor f(n, T) of the n-th value with time constant T (truncated to a whole
number): 0 for T <= 0 or n <= 1; r = exp(-1/T) when n/T > 45; (n - 1)/n for T >= 10000;
else (r - exp(-n/T)) / (1 - exp(-n/T)). A learned item restarts when it is active with count 0
(count 0, remaining = number to learn, active = number to learn, statistics 0); each value
learned while active counts (count + 1, a positive remaining - 1, inactive at remaining 0) and
blends: mean = f mean + (1 - f) x, mean of squares = f ms + (1 - f) x^2. Minimum and maximum
learning start from +/-3.4028235e38 and keep mean of squares = 0. Curves blend point by
point and restart when the number of points changes.

Output, one item per line:
  factor n T hex
  case <kind> <id>       kind sv (id: sensor), track (id: instrument parameter), curve (id: sensor)
  obj hex ...            the values of one test object (track: positions 1, 2, ...)
  expect count remaining active hex(mean...) ; hex(mean of squares...)   (track: one per position)
  end
"""
import math
import sys

import numpy as np

f32 = np.float32
LARGEST = f32(3.4028235e38)

# The learn procedures of learn.lake: id -> (number to learn, time constant).
PROCEDURES = {1: (3, 0.9), 2: (-1, 10000.0), 3: (0, 5.0), 4: (500, 20.0), 5: (-1, 37.5)}
# Sensor of the single-value and curve keys -> procedure.
SENSOR_PROCEDURE = {1: 1, 2: 2, 3: 3, 4: 4, 5: 5}
# Track instrument parameter -> (procedure, mode: 0 mean, 1 minimum, 2 maximum).
TRACKS = {152: (4, 0), 160: (2, 1), 161: (2, 2)}


def hexf(v):
    return '%08x' % int(np.array([v], dtype=np.float32).view(np.uint32)[0])


def factor(n, tau):
    if tau <= 0 or n <= 1:
        return f32(0.0)
    r = math.exp(-1.0 / tau)
    if n / tau > 45.0:
        return f32(r)
    if tau >= 10000:
        return f32((n - 1) / n)
    e = math.exp(-n / tau)
    return f32((r - e) / (1.0 - e))


class Item:
    def __init__(self, points=1):
        self.remaining, self.count, self.active = 0, 0, 1
        self.mean = np.zeros(points, dtype=np.float32)
        self.squares = np.zeros(points, dtype=np.float32)

    def restart(self, n, points):
        self.count, self.remaining, self.active = 0, n, n
        self.mean = np.zeros(points, dtype=np.float32)
        self.squares = np.zeros(points, dtype=np.float32)

    def learn(self, x, tau, mode=0):
        """x: float32 array. False when the item does not learn."""
        if self.active == 0:
            return False
        self.count += 1
        if self.remaining > 0:
            self.remaining -= 1
        if self.remaining == 0:
            self.active = 0
        f = factor(self.count, int(tau))
        g = f32(f32(1.0) - f)
        if mode == 0:
            self.mean = (f * self.mean).astype(f32) + (g * x).astype(f32)
            self.squares = (f * self.squares).astype(f32) + (g * (x * x).astype(f32)).astype(f32)
        else:
            self.mean = np.minimum(x, self.mean) if mode == 1 else np.maximum(x, self.mean)
            self.squares = np.zeros_like(self.mean)
        return True


def show(item):
    return 'expect %d %d %d %s ; %s' % (item.count, item.remaining, item.active, ' '.join(hexf(v) for v in item.mean),
                                         ' '.join(hexf(v) for v in item.squares))


def single_values(rng, sensor, objects, out):
    n, tau = PROCEDURES[SENSOR_PROCEDURE[sensor]]
    xs = rng.normal(3.0, 2.0, objects).astype(f32)
    item = Item()
    out.append('case sv %d' % sensor)
    for x in xs:
        out.append('obj %s' % hexf(x))
        if item.active != 0 and item.count == 0:
            item.restart(n, 1)
        item.learn(np.array([x], dtype=f32), tau)
    out.append(show(item))
    out.append('end')
    if tau >= 10000:
        assert abs(float(item.mean[0]) - float(np.mean(xs.astype(np.float64)))) < 1e-5 * max(1.0, abs(np.mean(xs)))
    if sensor == 1:
        assert item.mean[0] == xs[2] and item.count == 3 and item.active == 0


def track(rng, parameter, objects, positions, out):
    procedure, mode = TRACKS[parameter]
    n, tau = PROCEDURES[procedure]
    items = [Item() for _ in range(positions)]
    out.append('case track %d' % parameter)
    for _ in range(objects):
        xs = rng.normal(60.0, 5.0, positions).astype(f32)
        out.append('obj %s' % ' '.join(hexf(x) for x in xs))
        for item, x in zip(items, xs):
            if item.active != 0 and item.count == 0:
                item.restart(n, 1)
                if mode:
                    item.mean[0] = LARGEST if mode == 1 else -LARGEST
            item.learn(np.array([x], dtype=f32), tau, mode)
    out.extend(show(item) for item in items)
    out.append('end')


def curves(rng, sensor, shapes, out):
    """shapes: the number of points of each object's curve, in order."""
    n, tau = PROCEDURES[SENSOR_PROCEDURE[sensor]]
    item = Item(0)
    out.append('case curve %d' % sensor)
    for points in shapes:
        c = np.abs(rng.normal(1.0, 0.5, points)).astype(f32)
        out.append('obj %s' % ' '.join(hexf(v) for v in c))
        if item.active != 0 and (item.count == 0 or len(item.mean) != points):
            item.restart(n, points)
        item.learn(c, tau)
    out.append(show(item))
    out.append('end')


def main():
    rng = np.random.default_rng(int(sys.argv[1]) if len(sys.argv) > 1 else 20261218)
    out = []
    for n in (0, 1, 2, 3, 10, 100, 999, 1000, 5000):
        for tau in (0, 1, 5, 20, 37, 9999, 10000, 20000):
            out.append('factor %d %d %s' % (n, tau, hexf(factor(n, tau))))
    single_values(rng, 1, 6, out)
    single_values(rng, 2, 40, out)
    single_values(rng, 3, 5, out)
    single_values(rng, 4, 200, out)
    single_values(rng, 5, 120, out)
    track(rng, 152, 30, 3, out)
    track(rng, 160, 12, 4, out)
    track(rng, 161, 12, 4, out)
    curves(rng, 4, [16] * 5 + [12] * 4, out)
    curves(rng, 2, [8] * 25, out)
    print('\n'.join(out))


if __name__ == '__main__':
    main()
