#!/usr/bin/python3
"""Expected step values of a simple control value, computed with numpy.

usage: control_values_reference.py IN OUT L CALC DBFACTOR
IN holds one channel (float32). It is cut into sections of L samples; the last, shorter section
is its own section, computed the same way. Per section OUT gets (float32) its sample count, then
its value: 0 mean, 1 mean of |x|, 2 RMS, 3 20 log10(RMS * DBFACTOR) (the RMS itself below 1e-5),
4 max |x|.
"""
import sys

import numpy as np

x = np.fromfile(sys.argv[1], dtype=np.float32).astype(np.float64)
length, calc, db_factor = int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
out = []
for start in range(0, len(x), length):
    s = x[start:start + length]
    if calc == 1:
        v = np.mean(np.abs(s))
    elif calc in (2, 3):
        v = np.sqrt(np.mean(s * s))
        if calc == 3 and v >= 1e-5:
            v = 20.0 * np.log10(v * db_factor)
    elif calc == 4:
        v = np.max(np.abs(s))
    else:
        v = np.mean(s)
    out += [len(s), v]
np.asarray(out, dtype=np.float32).tofile(sys.argv[2])
