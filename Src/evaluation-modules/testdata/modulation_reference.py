#!/usr/bin/python3
"""Independent reference of the modulation value, with scipy. IN holds float32 samples, OUT
receives float32 values.

    modulation_reference.py IN OUT N D CUTOFF REMOVEDC
        IN: consecutive blocks of N samples spaced D. OUT: per block the RMS of the envelope |x|
        filtered by second-order Butterworth sections (scipy.signal.butter(2, ..., output='sos'))
        with their state carried across the blocks: a low-pass at CUTOFF (none for 0) and, with
        REMOVEDC 1, a high-pass at 2 / (N D).
"""
import sys

import numpy as np
from scipy import signal


def main():
    x = np.fromfile(sys.argv[1], dtype=np.float32).astype(np.float64)
    n, d, cutoff, remove = int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), sys.argv[6] == "1"
    fs = 1.0 / d
    sections = []
    if cutoff > 0:
        sections.append(signal.butter(2, cutoff, btype="low", fs=fs, output="sos"))
    if remove:
        sections.append(signal.butter(2, 2.0 / (n * d), btype="high", fs=fs, output="sos"))
    envelope = np.abs(x)
    if sections:
        sos = np.concatenate(sections)
        zi = np.zeros((sos.shape[0], 2))
        out = []
        for b in range(len(x) // n):
            y, zi = signal.sosfilt(sos, envelope[b * n:(b + 1) * n], zi=zi)
            out.append(y)
        envelope = np.concatenate(out)
    values = [np.sqrt(np.mean(envelope[b * n:(b + 1) * n] ** 2)) for b in range(len(x) // n)]
    np.asarray(values, dtype=np.float32).tofile(sys.argv[2])


if __name__ == "__main__":
    main()
