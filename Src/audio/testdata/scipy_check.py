#!/usr/bin/python3
"""Reads a test file with scipy.io.wavfile and compares its samples with the pattern the test
wrote (frame f, channel c). Prints "ok" or the first difference.
    scipy_check.py FILE KIND CHANNELS FRAMES     (KIND: int16, int24, int32, float)
"""
import sys
import warnings

import numpy as np
from scipy.io import wavfile


def pattern(kind, frames, channels):
    f = np.arange(frames, dtype=np.int64)[:, None]
    c = np.arange(channels, dtype=np.int64)[None, :]
    if kind == "int16":
        return ((f * 7 + c * 1000) % 65536 - 32768).astype(np.int16)
    if kind == "int24":
        # scipy gives 24-bit samples in the high bytes of int32.
        return (((f * 123 + c * 99991) % (1 << 24)) - (1 << 23)).astype(np.int32) << 8
    if kind == "int32":
        return (((f * 65537 + c * 1000003) % (1 << 32)) - (1 << 31)).astype(np.int32)
    return ((f - c * 0.5) / 1024.0).astype(np.float32)


def main(path, kind, channels, frames):
    # The chunks of our own are unknown to scipy; it skips them with a warning.
    warnings.simplefilter("ignore")
    rate, data = wavfile.read(path)
    data = data.reshape(frames, channels) if data.ndim == 1 else data
    expected = pattern(kind, frames, channels)
    if data.dtype != expected.dtype or data.shape != expected.shape:
        print("shape or type %s %s against %s %s" % (data.dtype, data.shape, expected.dtype, expected.shape))
        return
    if not np.array_equal(data, expected):
        where = np.argwhere(data != expected)[0]
        print("differs at frame %d channel %d" % tuple(where))
        return
    print("ok rate=%d" % rate)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
