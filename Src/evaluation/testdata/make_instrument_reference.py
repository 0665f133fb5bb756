#!/usr/bin/python3
"""References of the second-level instruments over single values and scalar tracks, independent
of the C++ code. Written beside this script as instruments.txt: per line a name and 32-bit
patterns (floats as IEEE single patterns, cells as integers).

Inputs (also written, so that the tests read them from here):
- svcalc_<row>: a, b, then the seven operations a+b, a-b, a*b, a/(a+b)*100, |(a-b)/b|*100,
  |a-b|, a/b, each in float32 arithmetic.
- track_a: ten values at cells 0..9 of a trigger from 0 by 1000 (rising): the reference value of
  cell i is (i + 1) * 1000. track_b: nine values at cells 1..9.
- interval_<name>: value and position over cells 2..6 (x from 2000 to 6000: cell = trunc(x / 1000)).
  Minimum and maximum sit at the reference value of their cell; the others at 4000. The
  quantile is the numeric library's: sort, index = trunc(min(n q, n - 1)), for an even count
  the mean with the value below. The energetic mean is 20 log10(mean(10^(v / 20))). Special
  kinds over the order band 2..4 (centre 3): the mean + 40 log10(2 pi 1000) at 60000 / 3, and
  the maximum + 40 log10(2 pi 50 * 3) at 3000.
- regression_<kind>: numpy.polyfit of degree 1 over (reference value, value) of track_a.
- spectrum: twelve lines 0.5 apart; learned_mean and learned_squares: the learned curve of its
  key (mean m, squares m^2 + 4).
- curve_<name>: value and position over the spectrum; the polygon as numpy.interp gives it at
  each line from the first line at or below the polygon's start (clipped to x 0) to the last
  line at or below its end. Areas sum the clipped differences, means divide by n * 0.5.
  The chimney: half-width t = 1.5 sqrt(s^2 - m^2) + 1 around m; lines beyond it add
  w (10^(level/20) - 10^(bound/20))^2 (in units of the reference 2e-5), w the polygon; the value
  is the square root of the sum. Extremes: the first minimum or maximum of those lines and its x.
- spectrogram_<cell>: sixteen lines 0.5 apart at cells 0..9 of the same trigger;
  learned_<cell>: the learned averages at cells 1..10.
- hose_<method>: the hose between polygon 6 ((1000, 2), (5000, 6)) and polygon 7 ((2000, 4),
  (9000, 20)) at cells 2..5 (their common x range 2000..5000): band lines round(low / 0.5) to
  round(min(high, 8) / 0.5), at most 15; minimum, maximum, mean, energetic mean
  10 log10(mean(10^(v / 10))), energetic sum and root mean square.
- deviation: the cell where |spectrogram - learned| is largest (the first of equal ones) and
  the difference spectrum there.
- polygon_track: cells and values of a track with gaps; polygon_<k>: value and position of
  interpretation k (1..14) against polygon 8 ((2000, 60), (6000, 70), (10000, 64)): every cell
  from the first to the last track point in the polygon's cells (2..10) counts, gaps filled by
  numpy.interp over the cells; the polygon at the lower edge x = 1000 cell of each cell.
- tracks_<name>: tracks from track_a at cells 0..9 (the reference polygon at cells 2..9, the
  reference interval's mean at cells 1 and 5): single and double integration over the band
  2..4 Hz (1 / (2 pi 3), squared, in dB 20 log10 of that); temperature to pressure
  (A + B x + C t + D x^2 + E x t) * 1e5 Pa with x the reference value / 1000; polygon 8 over
  cells 2, 6, 10; the mean of cells 2..6.
- trackcalc_<op>: op 1..6 of track_a and track_b at their common cells 1..9, pair by pair; a zero
  divisor gives what float32 division gives.
"""
import os
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
f32 = np.float32


def bits(v):
    return "%08x" % int(np.array([v], dtype=np.float32).view(np.uint32)[0])


def operations(a, b):
    a, b = f32(a), f32(b)
    with np.errstate(divide="ignore", invalid="ignore"):
        return [a + b, a - b, a * b, a / (a + b) * f32(100), abs((a - b) / b) * f32(100), abs(a - b), a / b]


def quantile(values, q):
    v = np.sort(np.asarray(values, dtype=np.float32))
    n = len(v)
    position = f32(n) * f32(q)
    index = int(min(position, f32(n - 1))) if position > 0 else 0
    if n % 2 == 0 and index > 0:
        return (v[index] + v[index - 1]) / f32(2)
    return v[index]


SV_ROWS = [(2, 5), (1, 3), (110, 100), (6, 4), (3.7, 1.3), (-2.5, 0.75)]
TRACK_A = [62.5, 71.25, 68.0, 74.5, 66.75, 80.125, 69.0, 77.5, 65.25, 70.0]
TRACK_B = [20.0, 10.0, 0.0, 5.5, 12.0, 8.25, 3.0, 40.0, 16.0]  # cells 1..9


def reference(cell):
    return f32(cell + 1) * f32(1000)


SPECTRUM_DELTA = 0.5
LEARNED_MEAN = [60.0 + 0.5 * i for i in range(12)]
SPECTRUM = [m + o for m, o in zip(LEARNED_MEAN, [5, 0, -6, 4.5, 1, -4.5, 8, 0, 0, -10, 2, 30])]
POLYGONS = {1: [(0, 60), (2, 63), (5, 62)], 2: [(-2, 66), (3, 58), (6, 64)], 5: [(0.7, 0), (3.2, 0)]}


def polygon_lines(polygon):
    px = np.array([p[0] for p in polygon], dtype=np.float64)
    py = np.array([p[1] for p in polygon], dtype=np.float64)
    start = max(px[0], 0.0)
    first = int(start / SPECTRUM_DELTA)
    lines = [i for i in range(first, len(SPECTRUM)) if i * SPECTRUM_DELTA <= px[-1]]
    return lines, np.interp([i * SPECTRUM_DELTA for i in lines], px, py)


def curve_references():
    d = np.array(SPECTRUM, dtype=np.float64)
    n = len(d)
    out = {}
    for name, polygon in (("above", 1), ("clipped", 2)):
        lines, p = polygon_lines(POLYGONS[polygon])
        out[name] = (np.sum(np.maximum(d[lines] - p, 0)), 0.0)
        if polygon == 1:
            out["below"] = (np.sum(np.maximum(p - d[lines], 0)), 0.0)
            out["mean_above"] = (out["above"][0] / (n * SPECTRUM_DELTA), 0.0)
            out["mean_below"] = (out["below"][0] / (n * SPECTRUM_DELTA), 0.0)
    lines, _ = polygon_lines(POLYGONS[5])
    window = d[lines]
    out["minimum"] = (window.min(), lines[int(np.argmin(window))] * SPECTRUM_DELTA)
    out["maximum"] = (window.max(), lines[int(np.argmax(window))] * SPECTRUM_DELTA)
    lines, w = polygon_lines(POLYGONS[1])
    m = np.array(LEARNED_MEAN, dtype=np.float64)[lines]
    t = 1.5 * 2.0 + 1.0
    total = 0.0
    for level, mean, weight in zip(d[lines], m, w):
        if level > mean + t:
            total += weight * ((10 ** (level / 20) - 10 ** ((mean + t) / 20)) * 2e-5) ** 2
        elif level < mean - t:
            total += weight * ((10 ** ((mean - t) / 20) - 10 ** (level / 20)) * 2e-5) ** 2
    out["chimney"] = (np.sqrt(total), 0.0)
    return out


def spectrogram():
    rng = np.random.default_rng(7)
    measured = {c: (60 + 10 * rng.random(16)).astype(np.float32) for c in range(10)}
    learned = {c: (60 + 10 * rng.random(16)).astype(np.float32) for c in range(1, 11)}
    return measured, learned


def hose_references(measured):
    out = {m: [] for m in ("minimum", "maximum", "mean", "logmean", "logsum", "rms")}
    for cell in range(2, 6):
        x = float(reference(cell))
        a = np.interp(x, [1000, 5000], [2, 6])
        b = np.interp(x, [2000, 9000], [4, 20])
        low, high = max(min(a, b), 0.0), min(max(a, b), 16 * 0.5)
        first, last = int(low / 0.5 + 0.5), min(int(high / 0.5 + 0.5), 15)
        v = measured[cell][first:last + 1].astype(np.float64)
        out["minimum"].append(v.min())
        out["maximum"].append(v.max())
        out["mean"].append(v.mean())
        out["logmean"].append(10 * np.log10(np.mean(10 ** (v / 10))))
        out["logsum"].append(10 * np.log10(np.sum(10 ** (v / 10))))
        out["rms"].append(np.sqrt(np.mean(v * v)))
    return out


POLYGON_TRACK = [(1, 61.0), (2, 58.0), (3, 66.0), (8, 71.0), (9, 62.0), (12, 90.0)]


def polygon_references():
    known = [(c, v) for c, v in POLYGON_TRACK if 2 <= c <= 10]
    cells = np.arange(known[0][0], known[-1][0] + 1)
    values = np.interp(cells, [c for c, _ in known], [v for _, v in known])
    polygon = np.interp(cells * 1000.0, [2000, 6000, 10000], [60, 70, 64])
    d = values - polygon
    n = len(cells)
    width = known[-1][0] - known[0][0] + 1
    above, below = np.maximum(d, 0), np.maximum(-d, 0)
    sq_above, sq_below = np.sum(d[d >= 0] ** 2), np.sum(d[d < 0] ** 2)
    ref = [float(reference(c)) for c in cells]
    out = {
        1: (below.max(), ref[int(np.argmax(below))]),
        2: (above.max(), ref[int(np.argmax(above))]),
        3: (width * above.sum() / n, 0.0),
        4: (width * above.sum() / n, 0.0),
        5: (np.sqrt((sq_above + sq_below) / n), 0.0),
        6: (np.sqrt(sq_above / n), 0.0),
        7: (np.sqrt(sq_below / n), 0.0),
        8: (values.min(), ref[int(np.argmin(values))]),
        9: (values.max(), ref[int(np.argmax(values))]),
        10: (1000 * above.sum() * width / n, 0.0),
        11: (1000 * below.sum() * width / n, 0.0),
        12: (np.sum(d * d) / n, 0.0),
        13: (above.sum() / n, 0.0),
        14: (below.sum() / n, 0.0),
    }
    return out


def tracks_references():
    a = np.array(TRACK_A, dtype=np.float64)
    w = 1 / (2 * np.pi * 3)
    x = np.array([float(reference(c)) for c in range(10)]) * 0.001
    A, B, C, D, E = -0.02207, 0.1143, -0.001062, 0.1391, -0.003295
    return {
        "single": a * w,
        "double": a * w * w,
        "double_db": a + 20 * np.log10(w * w),
        "pressure": (A + B * x + C * a + D * x * x + E * x * a) * 1e5,
        "polygon": np.interp(np.arange(2, 10), [2, 6, 10], [60, 70, 64]),
        "interval": np.array([np.mean(a[2:7])] * 2),
    }


def main():
    lines = []
    for row, (a, b) in enumerate(SV_ROWS):
        lines.append(("svcalc_%d" % row, [bits(a), bits(b)] + [bits(r) for r in operations(a, b)]))
    lines.append(("track_a", [bits(v) for v in TRACK_A]))
    lines.append(("track_b", [bits(v) for v in TRACK_B]))

    window = np.array(TRACK_A[2:7], dtype=np.float32)
    middle = f32(4000)
    imin, imax = int(np.argmin(window)), int(np.argmax(window))
    intervals = {
        "minimum": (window[imin], reference(imin + 2)),
        "maximum": (window[imax], reference(imax + 2)),
        "mean": (np.mean(window.astype(np.float64)), middle),
        "energetic": (20 * np.log10(np.mean(10 ** (window.astype(np.float64) / 20))), middle),
        "median": (quantile(window, 0.5), middle),
        "q95": (quantile(window, 0.95), middle),
        "q90": (quantile(window, 0.9), middle),
        "q05": (quantile(window, f32(1) - f32(0.95)), middle),
        "q10": (quantile(window, f32(1) - f32(0.9)), middle),
    }
    intervals["special4"] = (np.mean(window.astype(np.float64)) + 40 * np.log10(2 * np.pi * 1000), f32(60000) / f32(3))
    intervals["special5"] = (window.max() + 40 * np.log10(2 * np.pi * 50 * 3), f32(3000))
    for name, (value, position) in intervals.items():
        lines.append(("interval_" + name, [bits(value), bits(position)]))

    x = np.array([reference(i) for i in range(len(TRACK_A))], dtype=np.float64)
    slope, intercept = np.polyfit(x, np.array(TRACK_A, dtype=np.float64), 1)
    lines.append(("regression_intercept", [bits(intercept)]))
    lines.append(("regression_slope", [bits(slope)]))
    slope, intercept = np.polyfit([1000.0, 2000.0, 3000.0], [10.0, 20.0, 30.0], 1)
    lines.append(("regression_line", [bits(slope), bits(intercept)]))

    for op in range(6):
        values = []
        for cell in range(1, 10):
            r = operations(TRACK_A[cell], TRACK_B[cell - 1])[op]
            values.append(bits(r))
        lines.append(("trackcalc_%d" % (op + 1), values))

    lines.append(("spectrum", [bits(v) for v in SPECTRUM]))
    lines.append(("learned_mean", [bits(v) for v in LEARNED_MEAN]))
    lines.append(("learned_squares", [bits(f32(v) * f32(v) + f32(4)) for v in LEARNED_MEAN]))
    for name, (value, position) in curve_references().items():
        lines.append(("curve_" + name, [bits(value), bits(position)]))

    measured, learned = spectrogram()
    for cell, values in measured.items():
        lines.append(("spectrogram_%d" % cell, [bits(v) for v in values]))
    for cell, values in learned.items():
        lines.append(("learned_%d" % cell, [bits(v) for v in values]))
    for method, values in hose_references(measured).items():
        lines.append(("hose_" + method, [bits(v) for v in values]))
    best, at = 0.0, None
    for cell in range(1, 10):
        largest = float(np.max(np.abs(measured[cell] - learned[cell])))
        if largest > best:
            best, at = largest, cell
    lines.append(("deviation", ["%08x" % at] + [bits(v) for v in measured[at] - learned[at]]))

    lines.append(("polygon_track", sum([["%08x" % c, bits(v)] for c, v in POLYGON_TRACK], [])))
    for k, (value, position) in polygon_references().items():
        lines.append(("polygon_%d" % k, [bits(value), bits(position)]))

    for name, values in tracks_references().items():
        lines.append(("tracks_" + name, [bits(v) for v in values]))

    with open(os.path.join(HERE, "instruments.txt"), "w") as out:
        for name, patterns in lines:
            out.write(name + " " + " ".join(patterns) + "\n")


if __name__ == "__main__":
    main()
