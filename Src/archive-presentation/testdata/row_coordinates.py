#!/usr/bin/env python3
"""The row coordinates of a spectrogram built from the curves of measurements, in numpy:

  row_coordinates.py time|index T1 T2 ...

With "time" row i gets (Ti - earliest) * rows / (latest - earliest), all 0 for a span of 0; with
"index" it gets i. The times (seconds) are given in row order; one coordinate a line, as float32."""
import sys

import numpy as np

times = np.array([int(a) for a in sys.argv[2:]], dtype=np.int64)
if sys.argv[1] == "time":
    span = float(times.max() - times.min())
    scale = len(times) / span if span > 0 else 1.0
    rows = ((times - times.min()).astype(np.float64) * scale).astype(np.float32)
else:
    rows = np.arange(len(times), dtype=np.float32)
for value in rows:
    print(repr(float(value)))
