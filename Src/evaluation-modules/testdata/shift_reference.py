#!/usr/bin/python3
"""Independent references of the gear-shift modules, with numpy and scipy. IN holds float32
samples, OUT receives float32 values.

    shift_reference.py IN OUT recorder K BLOCK POINTS C0 C1 C2 C3
        IN: the interleaved samples (K channels) of all trains of one recording; OUT: per
        completed block of BLOCK samples the means of channels C0..C3, at most POINTS blocks.
    shift_reference.py IN OUT noise K A C...
        IN: the interleaved samples of the blocks between SGW and EGW; OUT: per channel C the
        maximum of the first-order low-pass y = a y + (1 - a) |x| (scipy.signal.lfilter).
    shift_reference.py IN OUT coefficient T DELTA
        OUT: a = exp(-1 / tau), tau = T / (1000 DELTA) samples (0.1 for T = 0).
    shift_reference.py IN OUT phase N K IDLE START STOP STEP INVERSION ABSOLUTE PERIOD PHASE
        One phase (PHASE 0 out, 1 in) of a shift recording of N samples: OUT holds the count of
        stored points (0: no point), the end position, (end - start) T, the maximum position,
        (i_max - start) T, the maximum force, its point index times the point spacing, the time of the sample
        that set that point, then the stored curve points.
    shift_reference.py IN OUT cells
        IN: rows of (geometric, minimum, maximum, width, centre, hysteresis, stored cell, value);
        OUT: the cell of each row's value.
    shift_reference.py IN OUT timeline LOOKAHEAD DWELL BASE
        IN: per block the values of two dimensions, the first linear 0 to 100 in cells of 25,
        the second linear 20 to 80 in cells of 10 and split by direction, the gear fixed (its
        base test step BASE), followed by the end of the test object; OUT: per flow-control
        command its code, its data and the number of blocks passed on before it.
    shift_reference.py IN OUT lane N K CENTRE HALF START STOP STEP
        IN: one or more recordings of N samples; OUT: the lane curve after all of them (running
        maximum), then low and high of the last recording.
"""
import math
import sys

import numpy as np
from scipy import signal

f32 = np.float32


def recorder(x, k, block, points, channels):
    x = x.reshape(-1, k)
    count = min(x.shape[0] // block, points)
    out = []
    for p in range(count):
        rows = x[p * block:(p + 1) * block].astype(np.float64)
        out.extend(rows[:, c].mean() for c in channels)
    return out


def noise(x, k, a, channels):
    x = x.reshape(-1, k).astype(np.float64)
    out = []
    for c in channels:
        y = signal.lfilter([1.0 - a], [1.0, -a], np.abs(x[:, c]))
        out.append(max(0.0, float(np.max(y))) if y.size else 0.0)
    return out


def coefficient(t, delta):
    tau = f32(t) / (f32(1000.0) * f32(delta)) if t > 0 else 0.1
    return [math.exp(-1.0 / float(tau))]


class Grid:
    """A curve of `count` points from `first` in steps of `step`, indexed as the plot data does."""

    def __init__(self, first, step, count):
        self.first = f32(first)
        self.step = f32(step)
        self.count = count
        self.last = f32(count) * self.step + self.first
        self.values = np.zeros(count, dtype=np.float32)

    def index(self, x):
        if not math.isfinite(x) or self.last == self.first:
            return None
        m = int(f32(f32(self.count) * f32(f32(x) - self.first) / f32(self.last - self.first)) + f32(0.5))
        return m if 0 <= m < self.count else None

    def line(self, start, end, a, b, keep_max):
        """A straight line from point start (value a) to point end (value b)."""
        if end < start:
            start, end, a, b = end, start, b, a
        last = min(end, self.count - 1)
        if start > last:
            return
        step = f32(f32(b - a) / f32(end - start + 1))
        if start == last:
            points = [(start, f32(a + step * f32(0.5)))]
        else:
            points = []
            v = f32(a)
            for k in range(start, last + 1):
                points.append((k, v))
                v = f32(v + step)
        for k, v in points:
            self.values[k] = max(self.values[k], v) if keep_max else v


def direction_and_split(p):
    a, b = p[0], p[-1]
    if a * b > 0:
        d = 0
    elif abs(a) > abs(b):
        d = 1 if a < 0 else -1
    else:
        d = 1 if b > 0 else -1
    return d, int(np.argmin(np.abs(p)))


def phase(x, n, k, idle, first, stop, step, inversion, absolute, period, inside):
    x = x.reshape(n, k).astype(np.float32)
    p = x[:, 0] - f32(idle)
    f = x[:, 1]
    d, split = direction_and_split(p)
    start, end = 0, n - 1
    if d == 0:
        if inside:
            start = split
        else:
            end = min(end, split)
    expected = 0
    if d == -1:
        expected = -1 if inside else 1
    elif d == 1:
        expected = 1 if inside else -1
    grid = Grid(first, step, int(float(f32(stop) - f32(first)) / float(f32(step)) + 0.5))
    set_by = [0] * grid.count
    previous, previous_force, highest = 0, f32(0), 0
    maximum, i_max, end_position, any_point = f32(0), start, f32(0), False
    for i in range(start, end):
        pos = p[i]
        xa = abs(pos)
        end_position = xa
        if (expected > 0 and pos < 0) or (expected < 0 and pos > 0):
            continue
        m = grid.index(xa)
        if m is None:
            continue
        if xa > maximum:
            maximum, i_max = xa, i
        if i > start:
            backwards = m < previous if inside else m > previous
            if not inversion and backwards:
                continue
            grid.line(previous, m, previous_force, f[i], False)
            for j in range(min(previous, m), max(previous, m) + 1):
                set_by[j] = i
        grid.values[m] = f[i]
        set_by[m] = i
        previous, previous_force = m, f[i]
        highest = max(highest, m)
        any_point = True
    if not any_point:
        return [0]
    count = highest + 1
    j_max = int(np.argmax(np.abs(grid.values[:count])))
    maximum_force = float(abs(grid.values[j_max]))
    curve = grid.values.copy()
    if absolute:
        curve = np.abs(curve)
    elif float(np.sum(curve.astype(np.float64))) < 0:
        curve = -curve
    head = [count, end_position, (end - start) * period, maximum, (i_max - start) * period, maximum_force,
            j_max * float(grid.step), (set_by[j_max] - start) * period]
    return head + list(curve[:count])


def lane(x, n, k, centre, half, first, stop, step):
    x = x.reshape(-1, n, k).astype(np.float32)
    grid = Grid(first, step, int(float(f32(stop) - f32(first)) / float(f32(step)) + 0.5))
    low = high = 0
    for recording in x:
        any_point = False
        previous, previous_y = 0, f32(0)
        for i in range(n):
            if abs(recording[i, 0]) > f32(half):
                continue
            y = abs(recording[i, 3])
            m = grid.index(recording[i, 2] - f32(centre))
            if m is None:
                continue
            if not any_point:
                grid.values[m] = max(grid.values[m], y)
                low = high = m
            else:
                grid.line(previous, m, previous_y, y, True)
                low, high = min(low, m), max(high, m)
            previous, previous_y = m, y
            any_point = True
    return list(grid.values) + [low, high]


def normalise(minimum, maximum, width):
    if not width > 0:
        width = 1.0
    return minimum, minimum + width * int((maximum - minimum) / width + 0.9999), width


def cell(geometric, minimum, maximum, width, centre, hysteresis, stored, x):
    minimum, maximum, width = normalise(minimum, maximum, width)
    if x < minimum:
        return -1
    if x > maximum:
        return -2
    if geometric:
        d = x - centre
        s = -1 if d < 0 else 1
        d = abs(d)
        if d <= width:
            return 32
        k, d, step = 1, d - width, 2 * width
        while d > step:
            k, d, step = k + 1, d - step, 2 * step
        return 32 + s * k
    u = (x - minimum) / width
    c = int(u)
    if x == maximum:
        c -= 1
    if stored >= 0:
        if c > stored:
            c = int(u - hysteresis)
        elif c < stored:
            c = int(u + hysteresis)
    return c


def timeline(values, lookahead, dwell, base):
    ranges = [(0.0, 100.0, 25.0, False), (20.0, 80.0, 10.0, True)]
    stored = [-1, -1]
    above = [False, False]
    queue = []
    flows = []
    state = {"active": -1, "blocks": 0, "passed": 0}
    gear_changed = True

    def switch(step):
        if state["active"] != -1 and state["blocks"] >= dwell:
            flows.append((5, 0, state["passed"]))
        state["active"] = step
        flows.append((3, step, state["passed"]))
        if step != -1:
            flows.append((4, 0, state["passed"]))

    for v in values.reshape(-1, 2):
        in_range = True
        total, factor = 0, 1
        for i, (lo, hi, width, split) in enumerate(ranges):
            c = cell(False, lo, hi, width, 0.0, 0.0, stored[i], float(v[i]))
            if c != stored[i]:
                above[i] = stored[i] == -2 or (c < stored[i] and c != -2)
            stored[i] = c
            if c < 0:
                in_range = False
            code = 2 * c + (1 if above[i] else 0) if split else c
            total += factor * (code + 1)
            factor *= 64
        reference = queue[0][0] if queue else -1
        if in_range:
            queue.append((total, total != reference or gear_changed))
        else:
            queue.append((-1, reference != -1))
        gear_changed = False
        while queue and len(queue) >= lookahead:
            c, change = queue.pop(0)
            if change:
                if state["active"] != -1:
                    switch(-1)
                if c != -1 and not any(e[1] for e in queue):
                    switch(base + (c << 11))
                    state["blocks"] = 0
            else:
                state["blocks"] += 1
            state["passed"] += 1
    if state["active"] != -1:
        switch(-1)
    return [x for flow in flows for x in flow]


def main():
    data = np.fromfile(sys.argv[1], dtype=np.float32)
    what = sys.argv[3]
    a = sys.argv[4:]
    if what == "recorder":
        out = recorder(data, int(a[0]), int(a[1]), int(a[2]), [int(c) for c in a[3:7]])
    elif what == "noise":
        out = noise(data, int(a[0]), float(a[1]), [int(c) for c in a[2:]])
    elif what == "coefficient":
        out = coefficient(float(a[0]), float(a[1]))
    elif what == "phase":
        out = phase(data, int(a[0]), int(a[1]), float(a[2]), float(a[3]), float(a[4]), float(a[5]), a[6] == "1",
                    a[7] == "1", float(a[8]), a[9] == "1")
    elif what == "cells":
        out = [cell(r[0] != 0, *[float(v) for v in r[1:6]], int(r[6]), float(r[7])) for r in data.reshape(-1, 8)]
    elif what == "timeline":
        out = timeline(data, int(a[0]), int(a[1]), int(a[2]))
    elif what == "lane":
        out = lane(data, int(a[0]), int(a[1]), float(a[2]), float(a[3]), float(a[4]), float(a[5]), float(a[6]))
    else:
        raise SystemExit("unknown reference " + what)
    np.asarray(out, dtype=np.float32).tofile(sys.argv[2])


if __name__ == "__main__":
    main()
