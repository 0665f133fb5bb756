"""Magnitude response in dB of second-order sections at given frequencies (scipy.signal.sosfreqz).

usage: sosfreqz_reference.py IN OUT RATE b0 b1 b2 a0 a1 a2 [...]
IN holds the frequencies in Hz (float32); OUT gets 20 log10 |H|, floored at -144 dB."""
import sys

import numpy as np
from scipy import signal

src, dst, rate = sys.argv[1], sys.argv[2], float(sys.argv[3])
sos = np.array([float(v) for v in sys.argv[4:]]).reshape(-1, 6)
f = np.fromfile(src, dtype="<f4").astype(np.float64)
_, h = signal.sosfreqz(sos / sos[:, 3:4], worN=f, fs=rate)
np.maximum(20 * np.log10(np.maximum(np.abs(h), 1e-300)), -144.0).astype("<f4").tofile(dst)
