#!/usr/bin/python3
"""Checks a control-value recording against numpy references, reading the file with scipy.

The recording holds four float channels: a value list held sample by sample, then the mean,
the RMS and twice the absolute maximum of one raw channel, each over windows of D input samples
(window k starts at input sample k * D; a window that would reach past the end of its input
block is moved back to end there, overlapping the window before it). Inputs: the raw channel (float32) and the value list as lines "start length value".
    recording_check.py WAV RAW.f32 LISTS.txt D BLOCK RATE
Prints "ok FRAMES" or the first difference.
"""
import sys
import warnings

import numpy as np
from scipy.io import wavfile


def main(path, raw_path, lists_path, d, block, rate):
    warnings.simplefilter("ignore")
    got_rate, data = wavfile.read(path)
    if got_rate != rate:
        print("rate %d, expected %d" % (got_rate, rate))
        return
    if data.dtype != np.float32 or data.ndim != 2 or data.shape[1] != 4:
        print("format %s %s" % (data.dtype, data.shape))
        return
    raw = np.fromfile(raw_path, dtype="<f4")
    held = np.zeros(len(raw), dtype=np.float32)
    with open(lists_path) as f:
        for line in f:
            start, length, value = line.split()
            held[int(start):int(start) + int(length)] = float(value)
    frames = data.shape[0]
    starts = np.arange(frames) * d
    if starts[-1] >= len(raw):
        print("%d frames, more than the input gives" % frames)
        return
    block_ends = (starts // block + 1) * block
    late = starts + d > block_ends
    windows = np.where(late, np.maximum(block_ends - d, block_ends - block), starts)
    ends = np.where(late, block_ends, starts + d)
    expected = np.zeros((frames, 4), dtype=np.float64)
    for k, (s, ws, e) in enumerate(zip(starts, windows, ends)):
        w = raw[ws:e].astype(np.float64)
        expected[k] = (held[s], w.mean(), np.sqrt((w * w).mean()), 2.0 * np.abs(w).max())
    diff = np.abs(data - expected)
    bad = np.argwhere(diff > 1e-4 + 1e-4 * np.abs(expected))
    if len(bad):
        k, c = bad[0]
        print("frame %d channel %d: %r, expected %r" % (k, c, float(data[k, c]), float(expected[k, c])))
        return
    print("ok %d" % frames)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))
