#!/usr/bin/python3
"""Track positions and their coordinates, independent of the C++ code: a position packs the
16-bit step index of trigger dimension d into bits 16*d to 16*d+15, and the coordinate of index
i along an interval is (i + rising) * step + min(start, stop), in float32 (rising is 1 when the
interval runs upwards). The intervals are those of trigger 1 in test step 3 of Dunmere's
derived.lake: dimension 0 from 1000 to 5000 by 100, dimension 1 from 3000 down to 1000 by 100.
Written beside this script as track_positions.txt: per line the index of dimension 0 and of
dimension 1, the packed position (decimal) and the coordinate along dimension 1 as a 32-bit
pattern."""
import os
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
f32 = np.float32

DIM1 = (3000.0, 100.0, 1000.0)  # start, step, stop as the lake gives them


def pack(indexes):
    position = 0
    for d, i in enumerate(indexes):
        assert 0 <= i <= 0xFFFF
        position |= i << (16 * d)
    return position


def coordinate(interval, index):
    start, step, stop = (f32(v) for v in interval)
    rising = f32(1.0) if stop >= start else f32(0.0)
    return f32(f32(f32(index) + rising) * step + min(start, stop))


CELLS = [(0, 0), (3, 2), (1, 0), (39, 19), (7, 5), (0, 32767), (65535, 1)]

with open(os.path.join(HERE, 'track_positions.txt'), 'w') as out:
    for i0, i1 in CELLS:
        x = coordinate(DIM1, i1)
        out.write('%d %d %d %08x\n' % (i0, i1, pack((i0, i1)), np.array([x], dtype=f32).view(np.uint32)[0]))
