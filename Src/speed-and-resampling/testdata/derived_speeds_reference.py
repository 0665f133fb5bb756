#!/usr/bin/python3
"""References of the derived speed sources and the zero-pulse test generator, computed with numpy.

usage: derived_speeds_reference.py IN OUT KIND ...

combine N STEP W1 W2: IN holds two speed lists, each as its entry count followed by (samples,
  revolution time) pairs. Per window of STEP samples (while it fits into N) the revolution time of
  each list is the mean of its entries from the first one ending at or after the window start to
  the first one ending at or after the window end; OUT gets |1 / (W1 / t1 + W2 / t2)|, 0 where the
  sum is 0.
marks P K UPPER LOWER HIGH LOW: IN holds one channel. Rising crossings of UPPER (after a fall below
  LOWER) end the pulse intervals; interval j covers the samples after crossing j-1 up to crossing
  j. K = 0: from interval 1 on, every P-th interval has its first half doubled. K > 0: from
  interval 1 on, every P/K-th interval is high from one sixth (plus one sample) into it to its
  end, and the next one low up to one sixth (plus one sample) before its end. OUT gets the
  channel with the marks.
"""
import sys

import numpy as np

x = np.fromfile(sys.argv[1], dtype=np.float32).astype(np.float64)
kind = sys.argv[3]
args = [float(a) for a in sys.argv[4:]]


def lists(values):
    out, at = [], 0
    while at < len(values):
        n = int(values[at])
        pairs = values[at + 1:at + 1 + 2 * n].reshape(n, 2)
        out.append(pairs)
        at += 1 + 2 * n
    return out


def window_time(pairs, start, length):
    ends = np.cumsum(pairs[:, 0])
    first = int(np.argmax(ends >= start))
    after = np.nonzero(ends >= start + length)[0]
    last = int(after[0]) if len(after) else len(ends) - 1
    last = max(last, first)
    return float(np.mean(pairs[first:last + 1, 1]))


if kind == "combine":
    n, step, w1, w2 = int(args[0]), int(args[1]), args[2], args[3]
    a, b = lists(x)
    result = []
    for p in range(0, n - step + 1, step):
        s = w1 / window_time(a, p, step) + w2 / window_time(b, p, step)
        result.append(0.0 if s == 0.0 else abs(1.0 / s))
    out = np.asarray(result)
elif kind == "marks":
    p, k, upper, lower, high, low = int(args[0]), int(args[1]), args[2], args[3], args[4], args[5]
    crossings, level = [], x[0] > upper
    for i, v in enumerate(x):
        if not level and v > upper:
            level = True
            crossings.append(i)
        elif level and v < lower:
            level = False
    bounds = [0] + [c + 1 for c in crossings]
    y = x.copy()
    every = p if k == 0 else p // k
    for j in range(1, len(bounds) - 1, every):
        a, b = bounds[j], bounds[j + 1]
        n = b - a
        if k == 0:
            y[a:a + n // 2] *= 2.0
        else:
            y[a + n // 6 + 1:b] = high
            if j + 2 < len(bounds):
                c = bounds[j + 2]
                y[b:c - ((c - b) // 6 + 1)] = low
    out = y
else:
    sys.exit("unknown kind " + kind)
np.asarray(out, dtype=np.float32).tofile(sys.argv[2])
