#!/usr/bin/env python3
"""The scope picture's model: a sine of 64 samples at 0.5 Hz steps (a third of a period per
16 samples, amplitude 4 about 5), written as little-endian float32 to the file of the first
argument."""
import sys

import numpy as np

n = np.arange(64, dtype=np.float64)
samples = (5.0 + 4.0 * np.sin(2.0 * np.pi * n / 48.0)).astype('<f4')
with open(sys.argv[1], 'wb') as out:
    out.write(samples.tobytes())
