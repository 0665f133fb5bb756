#!/usr/bin/env python3
"""Traffic-light layout computed independently: for each case (steps, width, height) print
steps width height columns cell_width cell_height, in single-precision arithmetic."""
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


CASES = [(10, 1000, 100), (7, 600, 100), (1, 300, 200), (3, 900, 60), (12, 400, 400), (5, 2000, 40)]

for steps, w, h in CASES:
    cols = 1
    while True:
        cw = f32(f32(w) / f32(cols))
        rows = (steps + cols - 1) // cols
        ch = f32(f32(h) / f32(rows))
        if f32(f32(0.15) * cw) > ch and cols < steps:
            cols += 1
        else:
            break
    print(steps, w, h, cols, repr(cw), repr(ch))
