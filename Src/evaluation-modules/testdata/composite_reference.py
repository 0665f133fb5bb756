#!/usr/bin/python3
"""Independent references of the composite action evaluation of one revolution, with numpy.
IN holds float32 samples, OUT receives float32 values.

    composite_reference.py IN OUT revolution Z STEP
        IN: one revolution of N samples (already reversed and shifted). OUT: diameter 2 mean,
        run-out Fr = 4 |X1| of numpy.fft.rfft(x) / N, Fi = peak to peak, fi = the largest spread
        of two samples that lie less than one tooth pitch N / Z apart, directly or over the end
        of the revolution (the samples past the end continuing by w[N-1] - w[0]), then the
        position of fi from the indices of that pair, then the run-out curve (N values: the
        mean plus the once-per-revolution sinusoid).
"""
import sys

import numpy as np


def brute_fi(w, z):
    n = len(w)
    pitch = n / z
    o = float(w[-1]) - float(w[0])
    ext = np.concatenate([w.astype(np.float64), w.astype(np.float64) + o])
    best = (0.0, -1, -1)
    span = int(np.ceil(pitch))
    for i in range(n):
        for d in range(1, span):
            if not d < pitch:
                break
            j = i + d
            a, b = ext[i], ext[j]
            spread = abs(b - a)
            if spread > best[0]:
                lo_i, hi_i = (i, j) if a < b else (j, i)
                best = (spread, lo_i % n, hi_i % n)
    return best


def position(n, step, z, imin, imax):
    t = n * step
    px = t / z
    half = px * 0.5
    a, b = imin, imax
    if a > b:
        a, b = b, a
    within = px >= (b - a) * step
    dd = (b - a) if within else n - (b - a)
    dd >>= 1
    xm, xa, xb = (a + dd) * step, (a - dd) * step, (b + dd) * step
    if within:
        xmid = xm
    elif xa > 0:
        xmid = xa + half
    else:
        xmid = xb - half
    return xmid / px


def revolution(w, z, step):
    n = len(w)
    x = np.fft.rfft(w.astype(np.float64)) / n
    diameter = 2 * x[0].real
    fr = 4 * abs(x[1])
    fi_big = float(w.max()) - float(w.min())
    spread, imin, imax = brute_fi(w, z)
    pos = position(n, step, z, imin, imax)
    k = np.arange(n)
    runout = x[0].real + 2 * abs(x[1]) * np.cos(2 * np.pi * k / n + np.angle(x[1]))
    return [diameter, fr, fi_big, spread, pos] + list(runout)


def main():
    samples = np.fromfile(sys.argv[1], dtype=np.float32)
    kind = sys.argv[3]
    if kind == "revolution":
        out = revolution(samples, float(sys.argv[4]), float(sys.argv[5]))
    else:
        raise SystemExit("unknown kind " + kind)
    np.asarray(out, dtype=np.float32).tofile(sys.argv[2])


if __name__ == "__main__":
    main()
