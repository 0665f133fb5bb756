"""Values of a spectrogram-area job on a float32 spectrogram (N1 x N2, first axis fastest, both
axes from 0 with spacings D1 and D2), computed directly: rectangles clipped to the axes and
turned into index ranges, exclusion rectangles zeroed, then by MODE (1 min, 2 max, 3 mean,
4 RMS or energetic mean of levels, 5 sum, 6 sum or energetic sum of levels) one value over all
elements of the evaluated rectangles, or for SECTION a curve over the first axis (each point the
statistic over the band of each rectangle, combined over rectangles; mode 3 divided by the rows
counted, mode 4 not). LOGFLAG with reference REF on a linear spectrogram converts to dB.

usage: area_evaluation_reference.py IN OUT N1 N2 D1 D2 MODE LOGUNIT LOGFLAG REF SECTION RECT...
RECT: x0,y0,x1,y1,exclusion. OUT: ok, value, then the section curve for SECTION."""
import struct
import sys

import numpy as np

src, dst = sys.argv[1], sys.argv[2]
n1, n2 = int(sys.argv[3]), int(sys.argv[4])
d1, d2 = float(sys.argv[5]), float(sys.argv[6])
mode, log_unit, log_flag = int(sys.argv[7]), sys.argv[8] == "1", sys.argv[9] == "1"
ref, section = float(sys.argv[10]), sys.argv[11] == "1"
rects = [[float(v) for v in r.split(",")] for r in sys.argv[12:]]
S = np.fromfile(src, dtype="<f4").astype(np.float64).reshape(n2, n1).copy()


def index_range(lo, hi, d, n):
    a0, a1 = max(lo, 0.0), min(hi, n * d)
    if a0 > a1:
        return None
    first = int(np.float32(a0) * np.float32(1.0 / d))
    if first >= n:
        return None
    count = min(int(np.float32(a1 - a0) * np.float32(1.0 / d)) + 1, n - first)
    return first, count


def log_mean(v):
    return 10 * np.log10(np.mean(10 ** (v / 10)))


def log_sum(v):
    return 10 * np.log10(np.sum(10 ** (v / 10)))


for x0, y0, x1, y1, excl in rects:
    if excl:
        ri, rj = index_range(x0, x1, d1, n1), index_range(y0, y1, d2, n2)
        if ri and rj:
            S[rj[0]:rj[0] + rj[1], ri[0]:ri[0] + ri[1]] = 0.0

out = [0.0, 0.0]
if not section:
    elements = []
    for x0, y0, x1, y1, excl in rects:
        ri, rj = index_range(x0, x1, d1, n1), index_range(y0, y1, d2, n2)
        if excl or not ri or not rj:
            continue
        elements.append(S[rj[0]:rj[0] + rj[1], ri[0]:ri[0] + ri[1]].ravel())
    if elements:
        e = np.concatenate(elements)
        levels = log_unit and mode in (4, 6)
        value = {1: e.min(), 2: e.max(), 3: e.mean(),
                 4: log_mean(e) if levels else np.sqrt(np.mean(e ** 2)),
                 5: e.sum(), 6: log_sum(e) if levels else e.sum()}.get(mode, 0.0)
        ok = True
        if log_flag and not log_unit and ref != 0:
            ok = value > 0
            value = 20 * np.log10(value / ref) if ok else 0.0
        out = [float(ok), value]
else:
    k = mode
    if not log_unit:
        k = {4: 3, 6: 5}.get(k, k)
    stat = {1: lambda b: b.min(axis=0), 2: lambda b: b.max(axis=0), 4: lambda b: log_mean_axis(b),
            6: lambda b: log_sum_axis(b)}.get(k, lambda b: b.sum(axis=0))

    def log_mean_axis(b):
        return 10 * np.log10(np.mean(10 ** (b / 10), axis=0))

    def log_sum_axis(b):
        return 10 * np.log10(np.sum(10 ** (b / 10), axis=0))

    curve, value, rows, ok = None, 0.0, 0, True
    for x0, y0, x1, y1, excl in rects:
        if excl:
            continue
        rj = index_range(y0, y1, d2, n2)
        if not rj:
            curve, ok = None, False
            break
        points = stat(S[rj[0]:rj[0] + rj[1], :])
        r = stat(points[:, None]).item() if k in (1, 2) else (
            log_mean(points) if k == 4 else log_sum(points) if k == 6 else points.sum())
        if k >= 3:
            rows += rj[1]
        if curve is None:
            curve, value = points, r
        elif k == 1:
            curve, value = np.minimum(curve, points), min(value, r)
        elif k == 2:
            curve, value = np.maximum(curve, points), max(value, r)
        else:
            curve, value = curve + points, value + r
    if ok and curve is not None:
        if k == 3 and rows:
            curve, value = curve / rows, value / rows
        if log_flag and not log_unit and ref != 0:
            curve = np.where(curve > 0, 20 * np.log10(np.maximum(curve, 1e-30) / ref), 0.0)
        out = [1.0, value] + list(curve)
    else:
        out = [0.0, 0.0]
with open(dst, "wb") as f:
    f.write(struct.pack("<%df" % len(out), *out))
