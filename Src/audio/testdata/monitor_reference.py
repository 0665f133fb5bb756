#!/usr/bin/python3
"""The monitor's levels after a replay of a float file, block by block: the level of a channel
is its largest magnitude in the block times its full-scale factor; peaks fall by
exp(-T/1.5 s) per block, the smoothed level follows with exp(-T/0.7 s).
    monitor_reference.py FILE BLOCK_FRAMES SCALE1 [SCALE2 ...]
Prints one line per channel: the final peak and the final smoothed level.
"""
import struct
import sys

import numpy as np


def main(path, frames, scales):
    data = open(path, "rb").read()
    pos, found = 12, {}
    while pos + 8 <= len(data):
        cid, size = struct.unpack_from("<4sI", data, pos)
        found[cid] = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    _, channels, rate, _, _, _ = struct.unpack_from("<HHIIHH", found[b"fmt "], 0)
    values = np.frombuffer(found[b"data"], dtype="<f4").reshape(-1, channels).astype(np.float64)
    blocks = values.shape[0] // frames
    t = frames / rate
    decay, smoothing = np.exp(-t / 1.5), np.exp(-t / 0.7)
    peak = np.zeros(channels)
    smoothed = np.zeros(channels)
    for b in range(blocks):
        level = np.abs(values[b * frames:(b + 1) * frames]).max(axis=0) * np.array(scales)
        peak = np.where(level > peak, level, peak * decay)
        smoothed = (1 - smoothing) * level + smoothing * smoothed
    for c in range(channels):
        print("%.9g %.9g" % (peak[c], smoothed[c]))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), [float(v) for v in sys.argv[3:]])
