#!/usr/bin/python3
"""An exponential average that starts up from its first value: after n values it is the mean
with weights exp(-(n-k)/a), normalised. Prints a, the count, then value and average per line."""
import numpy as np

a = 4
rng = np.random.default_rng(7)
values = rng.uniform(-3, 5, 40).astype(np.float32)
print(a, len(values))
for n in range(1, len(values) + 1):
    w = np.exp(-(n - 1 - np.arange(n)) / a)
    print(repr(float(values[n - 1])), repr(float(np.sum(w * values[:n]) / np.sum(w))))
