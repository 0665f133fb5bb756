"""Modulation spectrum of a float32 modulation spectrogram of B carrier rows of A values (carrier
spacing D): the rows from the first one whose carrier i * D is not below LOWER (at most the last
row) up to the last one whose upper edge (k + 1) * D is not above UPPER (all rows up when UPPER is
not above LOWER; never below the first) summed, or with EXCLUDE the rows outside them.

usage: modulation_spectrum_reference.py IN OUT A B D LOWER UPPER EXCLUDE"""
import sys

import numpy as np

src, dst = sys.argv[1], sys.argv[2]
a, b = int(sys.argv[3]), int(sys.argv[4])
d, lower, upper = (float(v) for v in sys.argv[5:8])
exclude = sys.argv[8] == "1"
rows = np.fromfile(src, dtype="<f4").astype(np.float64).reshape(b, a)
carriers = np.arange(b) * d
first = min(int(np.argmax(carriers >= lower)) if (carriers >= lower).any() else b - 1, b - 1)
last = b - 1
if upper > lower:
    fitting = np.nonzero((np.arange(b) + 1) * d <= upper)[0]
    last = max(int(fitting[-1]) if len(fitting) else first, first)
inside = np.zeros(b, dtype=bool)
inside[first:last + 1] = True
chosen = ~inside if exclude else inside
rows[chosen].sum(axis=0).astype("<f4").tofile(dst)
