"""scipy.signal.sosfilt of float32 samples, in trains with the state carried from one to the next.

usage: sosfilt_reference.py IN OUT TRAINS b0 b1 b2 a0 a1 a2 [b0 b1 ...]
The samples are cut into TRAINS equal parts; each part is filtered with the final state of the
part before (zi), and the parts are written one after another."""
import sys

import numpy as np
from scipy import signal

src, dst, trains = sys.argv[1], sys.argv[2], int(sys.argv[3])
coefficients = np.array([float(v) for v in sys.argv[4:]]).reshape(-1, 6)
sos = coefficients / coefficients[:, 3:4]
x = np.fromfile(src, dtype="<f4").astype(np.float64)
zi = np.zeros((sos.shape[0], 2))
parts = []
for part in np.split(x, trains):
    y, zi = signal.sosfilt(sos, part, zi=zi)
    parts.append(y)
np.concatenate(parts).astype("<f4").tofile(dst)
