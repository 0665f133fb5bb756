#!/usr/bin/env python3
"""Traffic-light layout computed independently: for each (steps, width, height) line of the
cases, print steps width height columns cell_width cell_height in float32 arithmetic."""
import sys
import numpy as np

CASES = [(10, 1000, 100), (7, 600, 100), (1, 300, 200), (3, 900, 60), (12, 400, 400), (5, 2000, 40)]

for steps, w, h in CASES:
    cols = 1
    while True:
        cw = np.float32(w) / np.float32(cols)
        rows = (steps + cols - 1) // cols
        ch = np.float32(h) / np.float32(rows)
        if np.float32(0.15) * cw > ch and cols < steps:
            cols += 1
        else:
            break
    print(steps, w, h, cols, float(cw), float(ch))
sys.stdout.flush()
