#!/usr/bin/python3
"""Independent references of the order monitor's band values, with numpy. IN holds the float32
lines of one spectrum, OUT receives one float32 value.

    ordmon_reference.py IN OUT CALC UNIT F BAND...
        CALC "max" (the largest magnitude over the bands) or "energy" (their energy); UNIT 1
        linear, 2 power, 3 dB (10 lg of a power, the first line the reference); F the gauge
        factor (times sqrt 2 without RMS gauge); BAND "first-last", lines inclusive.
"""
import sys

import numpy as np


def main():
    x = np.fromfile(sys.argv[1], dtype=np.float32).astype(np.float64)
    calc, unit, f = sys.argv[3], int(sys.argv[4]), float(sys.argv[5])
    lines = np.concatenate([x[int(a):int(b) + 1] for a, b in (band.split("-") for band in sys.argv[6:])])
    if calc == "max":
        v = np.abs(lines).max()
        value = {1: v * f, 2: np.sqrt(v) * f, 3: v + max(20 * np.log10(f), -144)}[unit]
    else:
        value = {1: np.sqrt(np.sum(lines ** 2)) * f, 2: np.sqrt(np.sum(lines)) * f,
                 3: 10 * np.log10(f * f * np.sum(10 ** (lines / 10)))}[unit]
    np.asarray([value], dtype=np.float32).tofile(sys.argv[2])


if __name__ == "__main__":
    main()
