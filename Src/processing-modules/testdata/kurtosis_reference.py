"""Running excess kurtosis of a circular float32 block, computed directly window by window in
double precision: the window of position k holds the samples k - b + 1 to k + b (modulo n), W = 2b;
m(k) is the window mean, d(k) = (m(k) - x(k))^2, S1 and S2 are the sums of d and d^2 over the
window of k, and the result is max(0, W * S2 / S1^2 - 3) (0 where S1 is 0).

usage: kurtosis_reference.py IN OUT B"""
import sys

import numpy as np

src, dst, b = sys.argv[1], sys.argv[2], int(sys.argv[3])
x = np.fromfile(src, dtype="<f4").astype(np.float64)
n = len(x)
W = 2 * b
offsets = np.arange(-b + 1, b + 1)
windows = (np.arange(n)[:, None] + offsets[None, :]) % n
m = x[windows].mean(axis=1)
d = (m - x) ** 2
s1 = d[windows].sum(axis=1)
s2 = (d ** 2)[windows].sum(axis=1)
with np.errstate(divide="ignore", invalid="ignore"):
    k = W * s2 / s1 ** 2 - 3
k = np.where(np.isfinite(k), np.maximum(k, 0.0), 0.0)
k.astype("<f4").tofile(dst)
