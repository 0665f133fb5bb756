"""Maximum hold or exponential average of float32 blocks of M values, as it stands after each
block: the first SKIP blocks are left out, the next starts the result; then either the maximum
of result and block, or w * result + (1 - w) * block with the weight of the n-th accumulated
block: 0 for n <= 1 or tau <= 0; with e = exp(-1/tau): e when n / tau > 45, (n - 1) / n when
tau >= 10000, else 1 / ((1 - e) / (e - exp(-n / tau)) + 1). Computed in float32, as the module.

usage: maximum_reference.py IN OUT M KIND TAU SKIP   (KIND: max or avg)
OUT receives the result after every accumulated block, one after another."""
import sys

import numpy as np


def weight(n, tau):
    if tau <= 0 or n <= 1:
        return 0.0
    e = np.exp(-1.0 / tau)
    q = n / tau
    if q > 45.0:
        return e
    if tau >= 10000:
        return (n - 1) / n
    return 1.0 / ((1.0 - e) / (e - np.exp(-q)) + 1.0)


src, dst = sys.argv[1], sys.argv[2]
m, kind, tau, skip = int(sys.argv[3]), sys.argv[4], float(sys.argv[5]), int(sys.argv[6])
blocks = np.fromfile(src, dtype="<f4").reshape(-1, m)[skip:]
results = []
acc = None
for n, block in enumerate(blocks, start=1):
    if acc is None:
        acc = block.copy()
    elif kind == "max":
        acc = np.maximum(acc, block)
    else:
        w = np.float32(weight(n, tau))
        acc = (w * acc + (np.float32(1) - w) * block).astype(np.float32)
    results.append(acc.copy())
np.concatenate(results).astype("<f4").tofile(dst)
