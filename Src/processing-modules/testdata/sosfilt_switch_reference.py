"""scipy.signal.sosfilt of float32 samples whose sections change between equal parts, the state
carried across every change.

usage: sosfilt_switch_reference.py IN OUT SECTIONS b0 b1 b2 a0 a1 a2 ... (SECTIONS * 6 numbers per
part). The samples are cut into as many equal parts as sets of sections are given; each part is
filtered by its set, starting from the final state (zi, transposed direct form II) of the part
before."""
import sys

import numpy as np
from scipy import signal

src, dst, sections = sys.argv[1], sys.argv[2], int(sys.argv[3])
sets = np.array([float(v) for v in sys.argv[4:]]).reshape(-1, sections, 6)
x = np.fromfile(src, dtype="<f4").astype(np.float64)
zi = np.zeros((sections, 2))
parts = []
for sos, part in zip(sets, np.split(x, len(sets))):
    y, zi = signal.sosfilt(sos / sos[:, 3:4], part, zi=zi)
    parts.append(y)
np.concatenate(parts).astype("<f4").tofile(dst)
