"""Expected output of the channel modules for float32 blocks, computed with numpy and scipy.

usage: channel_reference.py IN OUT KIND ARGS...
  average TAU N          IN holds blocks of N samples; OUT gets, per block from the first used
                         one on, the exponential average followed by |average - block| (the block
                         itself for the first).
  split N L A            IN holds blocks of N samples; OUT gets, per block, N // A segments of L
                         samples, each ending just before sample (r + 1) * A of the block and
                         reaching back into the block before (the first block before itself).
  rectify PEAK DC DECAY W  IN holds one channel; OUT gets |x| or its peak hold with DECAY
                         (PEAK 1), then, with DC 1, without its running mean of weight W
                         (scipy.signal.lfilter), states starting at 0.
  mix KIND BALANCE       IN holds two channels one after the other; OUT gets the first
                         (KIND 1), (1 + b) s1 + (1 - b) s2 (KIND 2) or (1 + b) s1 - (1 - b) s2
                         (KIND 3).
  log POWER REFERENCE    OUT gets 20 / POWER * log10(max(x, 2**-126)) - 20 * log10(REFERENCE).
  tooth METHOD L TEETH    OUT gets the block without its tooth pattern. Method 1: the weighted sum
                         (1 + h) x[k] - h sum over i = 1 ... L of (x[k + a_i] + x[k - a_i]), h = 0.5 / L,
                         a_i = i tooth periods rounded, indices circular in the block; method 2 subtracts
                         the mean tooth of TEETH periods.
"""
import sys

import numpy as np
from scipy import signal


def average_factor(n, tau):
    """Weight of the old average for the n-th value of an exponential average that starts up."""
    if tau <= 0 or n <= 1:
        return 0.0
    e = np.exp(-1.0 / tau)
    q = n / tau
    if q > 45.0:
        return e
    return 1.0 / ((1.0 - e) / (e - np.exp(-q)) + 1.0)


def average(x, tau, n):
    blocks = x.reshape(-1, n)
    out = []
    mean = None
    for i, block in enumerate(blocks):
        if mean is None:
            mean = block.copy()
            out += [mean.copy(), block.copy()]
            continue
        f = np.float32(average_factor(i + 1, tau))
        mean = (f * mean + (np.float32(1) - f) * block).astype(np.float32)
        diff = np.abs(mean - block) if tau != 0 else np.abs(mean)
        out += [mean.copy(), diff]
    return np.concatenate(out)


def split(x, n, length, advance):
    blocks = x.reshape(-1, n)
    out = []
    previous = blocks[0]
    for block in blocks:
        joined = np.concatenate([previous, block])
        for r in range(n // advance):
            end = n + (r + 1) * advance
            out.append(joined[end - length:end])
        previous = block
    return np.concatenate(out)


def rectify(x, peak, dc, decay, w):
    x = np.abs(x.astype(np.float64))
    if peak:
        held = 0.0
        y = np.empty_like(x)
        for i, v in enumerate(x):
            held = max(held * decay, v)
            y[i] = held
        x = y
    if dc:
        mean = signal.lfilter([w], [1.0, -(1.0 - w)], x)
        x = x - mean
    return x


def tooth(x, method, length, teeth):
    x = x.astype(np.float64)
    n = len(x)
    s = np.float32(n) / np.float32(teeth)
    rnd = lambda v: int(np.float32(v) + np.float32(0.5))
    if method == 0 or length == 0:
        return x
    if method == 1:
        y = np.zeros(n)
        for i in range(1, length + 1):
            a = rnd(np.float32(i) * s) % n
            y += np.roll(x, -a) + np.roll(x, a)
        h = 0.5 / length
        return (1 + h) * x - h * y
    m_len = int(s) + 1
    mean = np.zeros(m_len)
    for t in range(teeth):
        p = min(rnd(np.float32(t) * s), n)
        mean += x[(p + np.arange(m_len)) % n]
    mean /= teeth
    y = x.copy()
    q = 0
    for t in range(teeth):
        b = min(rnd(np.float32(t + 1) * s), n)
        y[q:b] -= mean[: b - q]
        q = max(q, b)
    return y


src, dst, kind = sys.argv[1], sys.argv[2], sys.argv[3]
args = sys.argv[4:]
x = np.fromfile(src, dtype="<f4")
if kind == "average":
    y = average(x, int(args[0]), int(args[1]))
elif kind == "split":
    y = split(x, int(args[0]), int(args[1]), int(args[2]))
elif kind == "rectify":
    y = rectify(x, int(args[0]), int(args[1]), float(args[2]), float(args[3]))
elif kind == "mix":
    s1, s2 = x.astype(np.float64).reshape(2, -1)
    construction, b = int(args[0]), float(args[1])
    y = s1 if construction == 1 else (1 + b) * s1 + (1 - b) * s2 if construction == 2 else (1 + b) * s1 - (1 - b) * s2
elif kind == "log":
    p, reference = int(args[0]), float(np.float32(args[1]))
    y = 20.0 / p * np.log10(np.maximum(x.astype(np.float64), 2.0**-126)) - 20.0 * np.log10(reference)
elif kind == "tooth":
    y = tooth(x, int(args[0]), int(args[1]), int(args[2]))
else:
    sys.exit("unknown kind " + kind)
y.astype("<f4").tofile(dst)
