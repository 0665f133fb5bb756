#!/usr/bin/python3
"""Writes reference.txt: inputs and expected results of the Zifra kernels, computed independently
with numpy and scipy in double precision. Run with Debian's python3 (python3-numpy, python3-scipy):

    /usr/bin/python3 make_reference.py > reference.txt

Format: "case <kernel> <label>", then lines "<field> <values...>", then "end". Inputs are float32
values written exactly; every case carries its own absolute tolerance "tol".
"""
import numpy as np
from scipy import signal, stats

rng = np.random.default_rng(20240611)
out = []


def f32(a):
    return np.asarray(a, dtype=np.float32)


def emit(kernel, label, **fields):
    out.append(f"case {kernel} {label}")
    for name, value in fields.items():
        arr = np.atleast_1d(np.asarray(value, dtype=np.float64))
        out.append(name + ("" if arr.size == 0 else " " + " ".join(format(float(v), ".10g") for v in arr)))
    out.append("end")


def strided(x, step, filler=-7777.0):
    """x laid out with step, the slots between holding filler."""
    if x.size == 0:
        return f32([])
    buf = np.full((x.size - 1) * step + 1, filler, dtype=np.float32)
    buf[::step] = x
    return buf


# ---- vector statistics -------------------------------------------------------------------
def stats_case(label, x, step):
    x = f32(x)
    d = x.astype(np.float64)
    n = d.size
    scale = float(np.sum(np.abs(d))) if n else 0.0
    sq = float(np.sum(d * d)) if n else 0.0
    tol = 2e-6 * (scale + 1) + 1e-30
    e = dict(buf=strided(x, step), step=step, n=n, tol=tol, tolsq=2e-6 * (sq + 1))
    if n == 0:
        e.update(sum=0, abssum=0, sqrsum=0, mean=0, absmean=0, sqrmean=0, rms=0, absmax=0, var=0)
    else:
        m = d.mean()
        e.update(sum=d.sum(), abssum=np.abs(d).sum(), sqrsum=sq, mean=m, absmean=np.abs(d).mean(),
                 sqrmean=sq / n, rms=np.sqrt(sq / n), absmax=np.abs(d).max(), min=d.min(), max=d.max(),
                 minidx=int(np.argmin(d)), maxidx=int(np.argmax(d)), absmaxidx=int(np.argmax(np.abs(d))),
                 var=np.var(d), std=np.std(d))
        if n > 1 and np.var(d) > 0:
            e["kurt"] = stats.kurtosis(d, fisher=False, bias=True)
    emit("stats", label, **e)


for n in (0, 1, 2, 7, 8, 9, 1000):
    for step in (1, 3):
        stats_case(f"n{n}-s{step}", rng.normal(0.5, 2.0, n), step)
stats_case("large-s2", rng.uniform(-3e7, 3e7, 513), 2)
stats_case("offset-s1", 1e4 + rng.normal(0, 1, 300), 1)
stats_case("ties-s1", f32([3, -5, 5, -5, 5, 1]), 1)
ties = np.zeros(40)
ties[[10, 3, 26]] = 5
ties[[12, 5]] = -5
ties[[30]] = -5
stats_case("ties-across-lanes", ties, 1)
stats_case("ties-across-lanes-s2", ties, 2)


def level_case(label, x, step):
    x = f32(x)
    d = x.astype(np.float64)
    if d.size == 0:
        s = m = 0.0
    elif d.size == 1:
        s = m = d[0]
    else:
        s = 10 * np.log10(np.sum(10 ** (d / 10)))
        m = 10 * np.log10(np.mean(10 ** (d / 10)))
    emit("levels", label, buf=strided(x, step), step=step, n=d.size, logsum=s, logmean=m, tol=1e-3)


for n in (0, 1, 2, 50):
    level_case(f"n{n}", rng.uniform(0, 120, n), 1)
level_case("wide-s2", rng.uniform(-50, 300, 200), 2)
level_case("first-low", np.concatenate([[-200.0], rng.uniform(100, 140, 30)]), 1)


def pair_case(label, a, b, sa, sb):
    a, b = f32(a), f32(b)
    da, db = a.astype(np.float64), b.astype(np.float64)
    n = da.size
    tol = 4e-6 * (float(np.sum(np.abs(da * db))) + float(np.sum(np.abs(da)) * np.sum(np.abs(db))) / max(n, 1) + 1)
    cov = float(np.mean((da - da.mean()) * (db - db.mean()))) if n else 0.0
    emit("pairs", label, a=strided(a, sa), b=strided(b, sb), sa=sa, sb=sb, n=n, dot=float(np.dot(da, db)),
         cov=cov, meana=float(da.mean()) if n else 0.0, tol=tol)


for n, sa, sb in ((0, 1, 1), (1, 1, 2), (9, 1, 1), (500, 2, 3), (1024, 1, 1)):
    a = rng.normal(0, 3, n)
    pair_case(f"n{n}-s{sa}{sb}", a, 0.5 * a + rng.normal(1, 1, n), sa, sb)


def accumulate_case(label, blocks, step):
    allv = np.concatenate([f32(b).astype(np.float64) for b in blocks])
    fields = dict(step=step, blocks=len(blocks))
    for i, b in enumerate(blocks):
        fields[f"block{i}"] = strided(f32(b), step)
        fields[f"n{i}"] = len(b)
    fields.update(min=allv.min(), max=allv.max(), mean=allv.mean(), meansq=np.mean(allv ** 2), seen=allv.size,
                  stddev=allv.std(), tol=1e-5 * (np.mean(allv ** 2) + 1))
    emit("accumulate", label, **fields)


accumulate_case("three-blocks", [rng.normal(2, 1, 17), rng.normal(-1, 3, 40), rng.normal(0, 1, 1)], 1)
accumulate_case("strided", [rng.uniform(-9, 9, 64), rng.uniform(0, 30, 5)], 2)


def matrix_case(label, rows, cols, boxes):
    m = f32(rng.normal(0, 10, (rows, cols)))
    fields = dict(rows=rows, cols=cols, m=m.ravel(), boxes=len(boxes))
    vals = []
    for i, (c, r, w, h) in enumerate(boxes):
        fields[f"box{i}"] = [c, r, w, h]
        vals.append(m[r:r + h, c:c + w].astype(np.float64).ravel())
        allv = np.concatenate(vals)
        fields[f"min{i}"] = allv.min()
        fields[f"max{i}"] = allv.max()
        fields[f"sum{i}"] = allv.sum()
        fields[f"mean{i}"] = allv.mean()
        fields[f"rms{i}"] = np.sqrt(np.mean(allv ** 2))
        fields[f"count{i}"] = allv.size
        fields[f"lsum{i}"] = 10 * np.log10(np.sum(10 ** (allv / 10)))
        fields[f"lmean{i}"] = 10 * np.log10(np.mean(10 ** (allv / 10)))
    fields["tol"] = 1e-3
    emit("matrix", label, **fields)


matrix_case("blocks", 7, 9, [(2, 1, 4, 3), (0, 5, 9, 2), (8, 0, 1, 1)])
matrix_case("whole", 4, 5, [(0, 0, 5, 4)])

# ---- scalar functions and regression -----------------------------------------------------
for n in (1, 2, 5, 6, 101, 1000):
    v = f32(rng.normal(0, 5, n))
    emit("median", f"n{n}", v=v, median=np.median(v.astype(np.float64)), tol=1e-6 * 5)

for label, x, y in (
    ("line", np.arange(10.0), 3.5 - 0.25 * np.arange(10.0)),
    ("noisy", rng.uniform(-100, 100, 400), None),
    ("far", 1e4 + rng.uniform(0, 10, 60), None),
    ("two", np.array([1.0, 3.0]), np.array([2.0, -2.0])),
):
    x = f32(x)
    if y is None:
        y = 2.0 * x.astype(np.float64) + 7 + rng.normal(0, 3, x.size)
    y = f32(y)
    dx, dy = x.astype(np.float64), y.astype(np.float64)
    slope, offset = np.polyfit(dx, dy, 1)
    fixed_offset = 1.5
    slope_through = np.linalg.lstsq(dx[:, None], dy - fixed_offset, rcond=None)[0][0]
    fixed_slope = -0.75
    offset_for = np.mean(dy - fixed_slope * dx)
    pts = np.empty(2 * x.size, dtype=np.float32)
    pts[0::2], pts[1::2] = x, y
    emit("linreg", label, points=pts, offset=offset, slope=slope, fixedoffset=fixed_offset,
         slopethrough=slope_through, fixedslope=fixed_slope, offsetfor=offset_for,
         tol=1e-4 * (1 + abs(slope) + abs(offset)))

for v, r, fl in ((10.0, 1.0, -100.0), (3.3e-3, 2e-5, -50.0), (1e-9, 1.0, -100.0), (7e4, 2e-5, 0.0),
                 (0.5, 3.0, -300.0)):
    ratio = v / r
    emit("todB", f"{v}-{r}", value=v, reference=r, floor=fl, expect=max(fl, 20 * np.log10(ratio)), tol=1e-4)

# ---- extremum search ---------------------------------------------------------------------
x = f32(rng.normal(0, 1, 200))
ext = np.sort(np.concatenate([signal.argrelextrema(x, np.greater)[0], signal.argrelextrema(x, np.less)[0]]))
maxima = set(signal.argrelextrema(x, np.greater)[0].tolist())
right_bound, left_bound = 180, 20
starts = rng.integers(left_bound, right_bound, 40)
rpos, rkind, lpos, lkind = [], [], [], []
for s in starts:
    after = ext[(ext > s) & (ext < right_bound)]
    p = int(after[0]) if after.size else right_bound
    rpos.append(p)
    rkind.append(1 if x[s + 1] > x[s] else -1)
    before = ext[(ext < s) & (ext > left_bound)]
    q = int(before[-1]) if before.size else left_bound
    lpos.append(q)
    lkind.append(1 if x[s - 1] > x[s] else -1)
emit("extremes", "random", v=x, rightbound=right_bound, leftbound=left_bound, starts=starts, rpos=rpos,
     rkind=rkind, lpos=lpos, lkind=lkind, tol=0)


def harmonic_case(label, peaks, count, fundamental, harmonics, tolerance):
    spec = rng.uniform(0, 1.0, count)
    for p in peaks:
        spec[p] += 12
        spec[p - 1] += 5
        spec[p + 1] += 5
    found = signal.find_peaks(spec, prominence=3)[0]
    assert set(peaks) <= set(found.tolist())
    emit("harmonic", label, spectrum=f32(spec), start=5, harmonics=harmonics, tolerance=tolerance,
         expect=fundamental, tol=0)


harmonic_case("clean", [10, 20, 30], 60, 10, 2, 0.1)
harmonic_case("spurious-first", [13, 40, 80, 120, 160], 200, 40, 3, 0.1)
harmonic_case("off-grid", [25, 51, 76, 101], 140, 25, 3, 0.1)
harmonic_case("none", [17, 50], 80, 17, 2, 0.05)

# ---- band conversion ---------------------------------------------------------------------
third = [round(27.5 * 2 ** (k / 3), 3) for k in range(37)]
third[8], third[25], third[32] = 174.604, 8869.845, 44701.219
tables = {
    0: third,
    1: [27.5 * 2 ** k for k in range(13)],
    2: [round(27.5 * 2 ** (k / 12), 3) for k in range(145)],
    3: [20, 100, 200, 300, 400, 510, 630, 770, 920, 1080, 1270, 1480, 1720, 2000, 2320, 2700, 3150, 3700,
        4400, 5300, 6400, 7700, 9500, 12000, 15500, 20500, 27000, 112640],
}


def terz_case(label, lines, spacing, levels, type_):
    lines = f32(lines)
    edges = f32(tables.get(type_, tables[0])).astype(np.float64)
    freqs = (np.arange(lines.size, dtype=np.float32) * np.float32(spacing)).astype(np.float64)
    band = np.searchsorted(edges, freqs, side="right")
    keep = band < edges.size
    band, vals = band[keep], lines[keep].astype(np.float64)
    count = int(band.max()) + 1
    if levels:
        energy = np.bincount(band, weights=10 ** (vals / 10), minlength=count)
        with np.errstate(divide="ignore"):
            res = np.where(energy > 0, 10 * np.log10(energy), 0.0)
    else:
        res = np.bincount(band, weights=vals, minlength=count)
    has = np.bincount(band, minlength=count) > 0
    filled = np.flatnonzero(has)
    inner = ~has & (np.arange(count) < filled[-1])
    res[inner] = np.interp(np.flatnonzero(inner), filled, res[filled])
    emit("terz", label, lines=lines, spacing=spacing, levels=int(levels), type=type_, bands=res,
         tol=1e-4 * (np.max(np.abs(res)) + 1))


for type_ in (0, 1, 2, 3, 7):
    terz_case(f"sum-t{type_}", rng.uniform(0, 2, 2048), 10.0, False, type_)
    terz_case(f"levels-t{type_}", rng.uniform(20, 90, 2048), 12.5, True, type_)
terz_case("coarse-gaps", rng.uniform(0, 2, 300), 100.0, False, 0)
terz_case("coarse-levels", rng.uniform(0, 60, 64), 400.0, True, 2)
terz_case("one-line", f32([3.0]), 10.0, False, 0)
terz_case("fine-bark", rng.uniform(40, 80, 6000), 5.0, True, 3)

freqs = f32(np.concatenate([[5, 20, 20.5, 27.5, 1000], rng.uniform(21, 100000, 40)]))
ff = freqs.astype(np.float64)
with np.errstate(divide="ignore", invalid="ignore"):
    bark = 13 * np.arctan(0.00076 * ff) + 3.5 * np.arctan((ff / 7500) ** 2)
    for type_, values in ((0, 3 * np.log2(ff / 27.5)), (1, np.log2(ff / 27.5)), (2, 12 * np.log2(ff / 27.5)),
                          (3, bark), (9, 3 * np.log2(ff / 27.5))):
        emit("freq2terz", f"t{type_}", f=freqs, type=type_, expect=np.where(ff > 20, values, 0.0), tol=1e-4)

# ---- recursive filters -------------------------------------------------------------------
def filter_case(label, x, a, state0, step, split):
    x = f32(x)
    d = x.astype(np.float64)
    lp, _ = signal.lfilter([a], [1, -(1 - a)], d, zi=[(1 - a) * state0])
    tp_a = 1 - a  # the other convention weights the old state with a
    mean0 = d[:split].mean()
    tp1, zf = signal.lfilter([1 - tp_a], [1, -tp_a], d[:split], zi=[tp_a * mean0])
    tp2, _ = signal.lfilter([1 - tp_a], [1, -tp_a], d[split:], zi=zf)
    tp = np.concatenate([tp1, tp2])
    gain, decay = a, 1 - a / 2
    ac, _ = signal.lfilter([gain], [1, -decay], d, zi=[decay * state0])
    decay_ph = 0.9
    k = np.arange(d.size)
    held = np.maximum.accumulate(np.concatenate([[state0], np.abs(d)]) * decay_ph ** -np.arange(d.size + 1))
    peak = held[1:] * decay_ph ** k[:]
    emit("filters", label, x=strided(x, step), step=step, a=a, state0=state0, split=split, lowpass=lp,
         dcremoval=d - lp, tiefpass=tp, hochpass=d - tp, gain=gain, decay=decay, ac=d - ac, peakdecay=decay_ph,
         peak=peak * decay_ph, tol=1e-4 * (np.max(np.abs(d)) + abs(state0) + 1))


filter_case("s1", rng.normal(3, 1, 64), 0.2, 1.5, 1, 25)
filter_case("s2", rng.normal(-1, 5, 50), 0.05, 0.0, 2, 17)
filter_case("s3", rng.uniform(100, 200, 40), 0.9, 150.0, 3, 1)


# ---- resampling --------------------------------------------------------------------------
def bounds(total, groups):
    r = np.float32(np.float32(total) / np.float32(groups))
    s = np.cumsum(np.full(groups, r, dtype=np.float32), dtype=np.float32)
    b = np.minimum(np.rint(s).astype(np.int64), total)
    b[-1] = total
    return np.concatenate([[0], b])


def resample_case(label, x, m, step, factor):
    x = f32(x)
    d = x.astype(np.float64)
    n = d.size
    e = dict(x=strided(x, step), step=step, m=m, factor=factor, tol=1e-4 * (np.max(np.abs(d)) + 1) * abs(factor))
    if n > m:
        b = bounds(n, m)
        e["mean"] = np.add.reduceat(d, b[:-1]) / np.diff(b) * factor
        e["max"] = np.maximum.reduceat(d, b[:-1]) * factor
        if m == 1:
            e["minmax"] = [d.mean() * factor]
        elif m <= 3:
            e["minmax"] = ([d.min(), d.max()] + ([(d.min() + d.max()) / 2] if m == 3 else [])) * 1
            e["minmax"] = np.array(e["minmax"]) * factor
        else:
            p = m // 2
            b = bounds(n, p)
            lo, hi = np.minimum.reduceat(d, b[:-1]), np.maximum.reduceat(d, b[:-1])
            mm = np.empty(2 * p)
            mm[0::2], mm[1::2] = lo, hi
            if m % 2:
                mm = np.append(mm, (lo[-1] + hi[-1]) / 2)
            e["minmax"] = mm * factor
    elif n < m:
        if n == 1:
            lin = hold = np.full(m, d[0])
        elif n == 2:
            lin = hold = d[0] + np.arange(m) * (d[1] - d[0]) / (m + 1)
        else:
            b = bounds(m, n - 1)
            lin = np.interp(np.arange(m), b, d)
            hold = np.empty(m)
            for k in range(n - 1):
                cnt = b[k + 1] - b[k]
                first = 1 + cnt // 2
                hold[b[k]:b[k] + first] = d[k]
                hold[b[k] + first:b[k + 1]] = d[k + 1]
        e["linear"] = lin * factor
        e["hold"] = hold * factor
    else:
        e["copy"] = d * factor
    emit("resample", label, **e)


for n, m, step in ((10, 5, 1), (1000, 7, 2), (1001, 333, 1), (97, 10, 3), (3000, 2048, 1), (8, 4, 1),
                   (8, 5, 1), (8, 3, 2), (9, 2, 1), (9, 1, 1), (3, 9, 1), (1, 6, 1), (2, 5, 2), (7, 100, 2),
                   (50, 1024, 1), (12, 12, 2)):
    resample_case(f"{n}to{m}-s{step}", rng.normal(0, 4, n), m, step, 0.5 if n % 2 else 2.0)

print("\n".join(out))
