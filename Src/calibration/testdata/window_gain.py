#!/usr/bin/python3
"""Prints the gain √N/√Σw² of scipy's Kaiser window for 160 dB (1024 points, mean 1)."""
import numpy as np
from scipy.signal.windows import kaiser

w = kaiser(1024, 0.1102 * (160 - 8.7))
w = w / w.mean()
print(repr(float(np.sqrt(1024 / np.sum(w ** 2)))))
