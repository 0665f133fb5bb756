#!/usr/bin/python3
"""Independent references of the single-value characteristics, with numpy and scipy.

    ezakewe_reference.py IN OUT BLOCK characteristics
        per block of BLOCK float32 samples of IN: RMS, peak, crest factor (peak over the mean
        magnitude, 0 for a zero block) and kurtosis (scipy.stats.kurtosis, fisher=False,
        bias=True; 0 for a constant block)
    ezakewe_reference.py IN OUT BLOCK accumulate KIND AGGREGATION SELECTION N [DBREF]
        the kept value after the blocks' characteristic KIND (0 RMS, 1 peak, 2 crest,
        3 kurtosis) went through the accumulation: aggregation 1 last, 2 min, 3 max,
        4 arithmetic mean, 5 exponential mean with the start-corrected factor; selection 1
        always, 2 min, 3 max, taken unconditionally for aggregation 5 while fewer than N values
        were seen; in dB against DBREF (floor -144) when given.
OUT receives float32 values.
"""
import math
import sys

import numpy as np
from scipy import stats

BIG = float(np.finfo(np.float32).max)


def characteristics(x):
    x = x.astype(np.float64)
    n = x.size
    rms = float(np.sqrt(np.mean(x * x)))
    peak = float(np.max(np.abs(x)))
    s1 = float(np.sum(np.abs(x)))
    crest = 0.0 if s1 == 0.0 else n * peak / s1
    kurt = 0.0 if np.all(x == x[0]) else float(stats.kurtosis(x, fisher=False, bias=True))
    return [rms, peak, crest, kurt]


def factor(a, n):
    """Weight of the old mean when the a-th value enters a mean of constant n."""
    if n == 0 or a <= 1:
        return 0.0
    r = math.exp(-1.0 / n)
    if a / n > 45:
        return r
    if n >= 10000:
        return (a - 1) / a
    # S / (1 + S) with S = r + r^2 + ... + r^(a-1)
    s = sum(r ** k for k in range(1, a))
    return s / (1.0 + s)


def start(rule):
    return BIG if rule == 2 else -BIG if rule == 3 else 0.0


def accumulate(values, aggregation, selection, n):
    acc, best, count = start(aggregation), start(selection), 0
    for x in values:
        if aggregation == 1:
            acc = x
        elif aggregation == 2:
            acc = min(acc, x)
        elif aggregation == 3:
            acc = max(acc, x)
        elif aggregation == 4:
            h = count / (count + 1)
            acc = h * acc + (1 - h) * x
        else:
            f = factor(count + 1, n) if count and n else 0.0
            acc = f * acc + (1 - f) * x
        if (aggregation == 5 and count < n) or selection == 1 or (selection == 2 and acc < best) or (
                selection == 3 and acc > best):
            best = acc
        count += 1
    return best


def decibel(value, reference):
    if reference == 0 or value / reference <= 0:
        return -144.0
    return max(-144.0, 20 * math.log10(value / reference))


def main():
    data = np.fromfile(sys.argv[1], dtype=np.float32)
    block = int(sys.argv[3])
    blocks = [data[i:i + block] for i in range(0, data.size, block)]
    rows = [characteristics(b) for b in blocks]
    if sys.argv[4] == "characteristics":
        out = [v for row in rows for v in row]
    else:
        kind, aggregation, selection, n = (int(v) for v in sys.argv[5:9])
        value = accumulate([row[kind] for row in rows], aggregation, selection, n)
        if len(sys.argv) > 9:
            value = decibel(value, float(sys.argv[9]))
        out = [value]
    np.asarray(out, dtype=np.float32).tofile(sys.argv[2])


main()
