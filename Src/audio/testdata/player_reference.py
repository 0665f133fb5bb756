#!/usr/bin/python3
"""What the wave player should send for a file: the samples of its data chunk, read with numpy,
converted per format and divided by scale factor x calibration factor of each channel.
    player_reference.py FILE OUT CAL1 SCALE1 [CAL2 SCALE2 ...]
OUT receives float32 values, interleaved by channel.
"""
import struct
import sys

import numpy as np


def chunks(data):
    pos = 12
    while pos + 8 <= len(data):
        cid, size = struct.unpack_from("<4sI", data, pos)
        yield cid, data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)


def main(path, out, factors):
    data = open(path, "rb").read()
    found = dict(chunks(data))
    tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", found[b"fmt "], 0)
    raw = found[b"data"]
    if tag == 3:
        values = np.frombuffer(raw, dtype="<f4").astype(np.float64)
        scale = 1.0
    elif bits == 16:
        values = np.frombuffer(raw, dtype="<i2").astype(np.float64)
        scale = 1.0 / 32767.0
    elif bits == 24:
        b = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        values = ((b[:, 0] << 8 | b[:, 1] << 16 | b[:, 2] << 24) >> 8).astype(np.float64)
        scale = 2.0 ** -23
    else:
        values = np.frombuffer(raw, dtype="<i4").astype(np.float64)
        scale = 2.0 ** -31
    values = values[: len(values) // channels * channels].reshape(-1, channels) * scale
    for c in range(channels):
        k = np.float32(factors[2 * c]) * np.float32(factors[2 * c + 1])
        if k != 0:
            values[:, c] /= k
    values.astype(np.float32).tofile(out)
    print(rate, channels, values.shape[0])


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], [float(v) for v in sys.argv[3:]])
