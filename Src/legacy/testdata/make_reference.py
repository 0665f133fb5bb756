#!/usr/bin/python3
"""Writes reference.txt: inputs and expected results of Antrel's curve tools, computed by an
independent numpy model of the rules (single precision where the tools work in single
precision, the deviation from double sums). Run with Debian's python3 (python3-numpy):

    /usr/bin/python3 make_reference.py > reference.txt

Format: one line per field, "<case>.<field> <values...>"; float32 values written exactly.
"""
import math

import numpy as np

from antrel_grid import intervals

f32 = np.float32
rng = np.random.default_rng(20261219)
out = []


def put(name, values):
    values = np.atleast_1d(np.asarray(values, dtype=np.float64))
    out.append(name + " " + " ".join("%.9g" % v for v in values))


def rand(n, loc=0.0, scale=1.0):
    return rng.normal(loc, scale, n).astype(np.float32)


class Curve:
    """An equidistant curve: point i at xmin + i * (xmax - xmin) / n; ext: with a window."""

    def __init__(self, v, xmin, xmax, ext=False):
        self.v = np.array(v, dtype=np.float32)
        self.n = len(self.v)
        self.xmin, self.xmax = f32(xmin), f32(xmax)
        self.ext = ext
        self.imin, self.imax = 0, self.n - 1
        self.vmin, self.vmax = self.xmin, self.xmax

    def delta(self):
        return f32(self.xmax - self.xmin) / f32(self.n)

    def index_a(self, x):
        if self.xmin == self.xmax:
            return 0
        v = f32(f32(f32(self.n) * f32(f32(x) - self.xmin)) / f32(self.xmax - self.xmin)) + f32(0.5)
        return int(v)  # truncation toward zero

    def index(self, x):
        return min(max(self.index_a(x), 0), self.n - 1)

    def point(self, i):
        return self.xmin + f32(i) * self.delta()

    def set_window(self, a, b):
        self.vmin = self.xmin if a < self.xmin else f32(a)
        self.vmax = self.xmax if b > self.xmax else f32(b)
        self.imin, self.imax = self.index(a), self.index(b)

    def set_index_window(self, i1, i2):
        self.imin, self.imax = min(max(i1, 0), self.n - 1), min(max(i2, 0), self.n - 1)
        self.vmin, self.vmax = self.point(i1), self.point(i2)

    def shrink(self, a, b):
        lo = self.vmin if f32(a) < self.vmin else f32(a)
        hi = self.vmax if self.vmax < f32(b) else f32(b)
        self.set_window(lo, hi)

    def own_range(self):
        return (self.vmin, self.vmax) if self.ext else (self.xmin, self.xmax)

    def own_samples(self):
        return self.v[self.imin:self.imax + 1] if self.ext else self.v

    def value(self, x):
        x = f32(x)
        v, n = self.v, self.n
        dx = self.delta()
        e = f32(0.001) * dx
        if self.ext:
            if x <= self.vmin + e:
                return v[self.imin]
            if x >= self.vmax - e:
                return v[self.imax]
        if x <= self.xmin + e:
            return v[0]
        if x >= self.xmax - e:
            return v[n - 1]
        inv = f32(1) / dx
        k = int(f32(x - self.xmin) * inv)
        if k >= n - 1:
            return v[n - 1]
        return v[k] + f32(v[k + 1] - v[k]) * f32(f32(x - f32(f32(k) * dx + self.xmin)) * inv)


def factor(t, T):
    if T <= 0 or t <= 1:
        return f32(0)
    e = math.exp(-1.0 / T)
    if t / T > 45:
        return f32(e)
    if T >= 10000:
        return f32((t - 1) / t)
    return f32((e - math.exp(-t / T)) / (1 - math.exp(-t / T)))


class Learner:
    """The learning rules: float mean and mean square, double sums beside them."""

    def __init__(self, n, xmin, xmax):
        self.mean = Curve(np.zeros(n), xmin, xmax, True)
        self.sq = Curve(np.zeros(n), xmin, xmax, True)
        self.md = np.zeros(n)
        self.sd = np.zeros(n)
        self.t, self.T, self.count, self.fixed = 0, 10000, 0, None

    def sampled(self, c):
        """Narrows the mean's window to the curve and gives the curve's values there."""
        s, t = c.own_range()
        m = self.mean
        m.shrink(s, t)
        if m.imax < m.imin:
            return {}
        if m.delta() == c.delta():
            w = c.own_samples()
            return {m.imin + k: w[k] for k in range(len(w)) if m.imin + k <= m.imax}
        values, position = {}, m.vmin
        for i in range(m.imin, m.imax + 1):
            values[i] = c.value(position)
            position = f32(position + m.delta())
        return values

    def learn(self, c):
        if self.t < 45 * self.T:
            self.t += 1
        self.count += 1
        f = f32(self.fixed) if self.fixed is not None else factor(self.t, self.T)
        w = f32(1) - f
        self.mean.v *= f
        self.sq.v *= f
        self.md *= float(f)
        self.sd *= float(f)
        if w == 0:
            self.sampled(c)
            return
        for i, v in self.sampled(c).items():
            self.mean.v[i] = f32(w * v) + self.mean.v[i]
            self.sq.v[i] = f32(f32(w * v) * v) + self.sq.v[i]
            self.md[i] += float(w) * float(v)
            self.sd[i] += float(w) * float(v) * float(v)

    def deviation(self):
        var = self.sd - self.md * self.md
        return np.where(var > 0, np.sqrt(np.maximum(var, 0)), 0).astype(np.float32)

    def limit(self, offset, fac, width):
        m = self.mean
        lim = np.zeros(m.n, dtype=np.float32)
        if self.count > 1 and fac > 0:
            lim = (f32(fac) * self.deviation()).astype(np.float32)
        for i in range(m.imin, m.imax + 1):
            lim[i] = f32(lim[i] + m.v[i])
            lim[i] = f32(lim[i] + f32(offset))
        span = f32(m.xmax - m.xmin)
        n = 0
        if width > 0:
            v = f32(f32(f32(m.n) * f32(width)) / span) + f32(0.5)
            n = min(int(v) if v < m.n else m.n - 1, 31)
        if n > 0:
            raw = lim.copy()
            for i in range(m.imin, m.imax + 1):
                lo, hi = max(m.imin, i - n), min(m.imax, i + n - 1)
                lim[i] = raw[lo:hi + 1].max()
        return lim


def learn_case(name, n, xmin, xmax, curves, T=10000, zero_scale=False, fixed=None, rules=()):
    L = Learner(n, xmin, xmax)
    L.T, L.fixed = T, fixed
    if zero_scale:
        L.T = 0
    put(name + ".axis", [n, xmin, xmax, T if T > 0 else -1, 1 if zero_scale else 0, -1 if fixed is None else fixed])
    put(name + ".curves", [len(curves)])
    for k, c in enumerate(curves):
        put("%s.c%d.shape" % (name, k), [c.n, c.xmin, c.xmax, 1 if c.ext else 0, c.imin, c.imax])
        put("%s.c%d.v" % (name, k), c.v)
        L.learn(c)
    put(name + ".mean", L.mean.v)
    put(name + ".square", L.sq.v)
    put(name + ".window", [L.mean.imin, L.mean.imax])
    put(name + ".deviation", L.deviation() if L.count > 1 else np.zeros(n))
    put(name + ".rules", [len(rules)])
    for k, (offset, fac, width) in enumerate(rules):
        put("%s.rule%d" % (name, k), [offset, fac, width])
        put("%s.limit%d" % (name, k), L.limit(offset, fac, width))
    return L


def rating(name, L, limit, c):
    """RMS exceedance and largest difference of c over reference r."""
    for ref, r in (("mean", L.mean.v), ("limit", limit)):
        m = L.mean
        s, t = c.own_range()
        a, b = max(m.vmin, s), min(m.vmax, t)
        i0, i1 = m.index(a), min(m.index(b), m.imax)
        same = m.delta() == c.delta()
        j0 = c.index(a)
        if same:
            i1 = min(i1, i0 + (c.imax - j0))
        vs = [c.v[j0 + i - i0] if same else c.v[c.index(m.point(i))] for i in range(i0, i1 + 1)]
        total = 0.0
        for i, v in zip(range(i0, i1 + 1), vs):
            if v > r[i]:
                total += float(f32(f32(r[i] - v) * f32(r[i] - v)))
        mean = total / (i1 - i0 + 1)
        d = [f32(v - r[i]) for i, v in zip(range(i0, i1 + 1), vs)]
        best = int(np.argmax(d))
        x = m.point(i0 + best)
        put("%s.%s" % (name, ref), [math.sqrt(mean) if mean > 0 else mean, d[best], x, c.v[c.index(x)], r[i0 + best]])


# Curve learning.
axis = (64, 0.0, 64.0)
spectra = [Curve(rand(64, 10, 2), 0, 64) for _ in range(30)]
L = learn_case("learn_t10000", *axis, spectra, rules=((1.5, 2.0, 0.0), (1.5, 2.0, 3.0), (-1.0, 0.0, 0.0)))
probe = Curve(rand(64, 12, 3), 0, 64)
put("learn_t10000.probe", probe.v)
rating("learn_t10000.rating", L, L.limit(1.5, 2.0, 0.0), probe)
learn_case("learn_t50", *axis, [Curve(rand(64, 5, 1), 0, 64) for _ in range(120)], T=50,
           rules=((0.0, 1.0, 0.0),))
learn_case("learn_t0", *axis, [Curve(rand(64, 5, 1), 0, 64) for _ in range(5)], zero_scale=True)
learn_case("learn_fixed", *axis, [Curve(rand(64, 5, 1), 0, 64) for _ in range(3)], fixed=0.9)
learn_case("learn_precision", 4, 0.0, 4.0,
           [Curve(rand(4, 1000.0, 0.01), 0, 4) for _ in range(1000)], rules=((0.0, 1.0, 0.0),))
later = Curve(rand(56, 10, 2), 8, 64)
windowed = Curve(rand(64, 10, 2), 0, 64, True)
windowed.set_index_window(4, 50)
finer = Curve(rand(128, 10, 2), 0, 64)
coarser = Curve(rand(32, 10, 2), 0, 64)
learn_case("learn_ranges", *axis, [spectra[0], later, windowed, finer, coarser], rules=((0.5, 1.0, 2.0),))
learn_case("learn_offset_axis", 64, 1000.0, 1064.0, [Curve(rand(64, 10, 2), 1000, 1064) for _ in range(6)],
           rules=((0.0, 1.0, 3.0),))


# Curve lists: pair objects drawn onto 240 points over the overall range.
xa = np.arange(0, 11, dtype=np.float32)
ya = rand(len(xa), 3, 1)
xb = (np.arange(0, 13, dtype=np.float32) * f32(1.25) + f32(5)).astype(np.float32)
yb = rand(len(xb), -2, 1)
put("copy.a.x", xa)
put("copy.a.y", ya)
put("copy.b.x", xb)
put("copy.b.y", yb)
grid = (np.arange(240, dtype=np.float64) * 20.0 / 240.0)
put("copy.curve0", np.interp(grid, xa, ya, left=0, right=0))
put("copy.curve1", np.interp(grid, xb, yb, left=0, right=0))

curves = [rand(50, 0, 1) for _ in range(5)]
for k, v in enumerate(curves):
    put("listmean.c%d" % k, v)
total = curves[0].copy()
for v in curves[1:]:
    total = (total + v).astype(np.float32)
put("listmean.mean", (total * (f32(1) / f32(5))).astype(np.float32))
put("listmean.max", np.max(curves, axis=0))
put("listmean.min", np.min(curves, axis=0))


# Curve-array statistics.
def in_force(dates, x):
    for a in range(len(dates) - 1):
        if dates[a + 1] > x:
            return a
    return len(dates) - 1


dates = [np.array(d, dtype=np.float32) for d in ([0, 1, 2, 3, 4], [0.5, 1.5, 2.5, 3.5], [0.2, 1.1, 2.9, 3.3, 4.5])]
arrays = [[rand(32, 4, 2) for _ in d] for d in dates]
for k, (d, a) in enumerate(zip(dates, arrays)):
    put("sca.a%d.dates" % k, d)
    for j, v in enumerate(a):
        put("sca.a%d.c%d" % (k, j), v)
g = intervals([list(d) for d in dates])
put("sca.grid", g)
third = f32(1) / f32(3)
for i, x in enumerate(g):
    picked = [a[in_force(d, x)] for d, a in zip(dates, arrays)]
    mean, square = picked[0].copy(), (picked[0] * picked[0]).astype(np.float32)
    for v in picked[1:]:
        mean = (mean + v).astype(np.float32)
        square = (f32(f32(1) * v) * v + square).astype(np.float32)
    put("sca.mean%d" % i, (mean * third).astype(np.float32))
    put("sca.square%d" % i, (square * third).astype(np.float32))
    put("sca.min%d" % i, np.min(picked, axis=0))
    put("sca.max%d" % i, np.max(picked, axis=0))


def running(v, half, reduce):
    return np.array([reduce(v[max(0, i - half):min(len(v), i + half + 1)]) for i in range(len(v))], dtype=np.float32)


smooth = [rand(32, 0, 1) for _ in range(3)]
for k, v in enumerate(smooth):
    put("smooth.c%d" % k, v)
    widened = running(v, 2, np.max)
    put("smooth.r%d" % k, running(widened, 3, lambda w: f32(np.sum(w, dtype=np.float32) / f32(len(w)))))


# Rasterising: 10 curves of 16 points into 8 rows of 16 columns (one column per sample).
raster_dates = np.array([0, 0.3, 0.35, 1.2, 2.0, 2.1, 2.2, 4.4, 4.5, 5.0], dtype=np.float32)
raster = [rand(16, 0, 1) for _ in raster_dates]
put("raster.dates", raster_dates)
for k, v in enumerate(raster):
    put("raster.c%d" % k, v)


def rasterise(dates, curves, first, last, rows, i1, w):
    s = f32(f32(last - first) / f32(rows))
    k = next((a for a, d in enumerate(dates) if d >= first), len(dates))
    e, filled, grid = f32(first), None, np.zeros((rows, w), dtype=np.float32)
    j = 0
    while k < len(dates) and j < rows:
        e = f32(e + s)
        row = None
        while k < len(dates) and dates[k] < e:
            part = curves[k][i1:i1 + w]
            row = part.copy() if row is None else np.maximum(row, part)
            k += 1
            if k == len(dates) - 1:
                e = f32(e + s)
        if row is not None:
            grid[j] = row
            if filled is None:
                grid[:j] = row  # the rows before the first row that took curves copy it
            else:
                for m in range(filled + 1, j):
                    t = f32(m - filled) / f32(j - filled)
                    grid[m] = grid[filled] + (grid[j] - grid[filled]) * t
            filled = j
        j += 1
    for m in range(j, rows):
        grid[m] = grid[filled or 0]
    return grid


put("raster.whole", rasterise(raster_dates, raster, f32(0), f32(5), 8, 0, 16).ravel())
cut = (3, 10, 1.0, 4.5)
put("raster.cut", cut)
i1, i2 = Curve(raster[0], 0, 16).index(cut[0]), Curve(raster[0], 0, 16).index(cut[1])
put("raster.cutgrid", rasterise(raster_dates, raster, f32(cut[2]), f32(cut[3]), 5, i1, i2 - i1 + 1).ravel())

print("\n".join(out))
