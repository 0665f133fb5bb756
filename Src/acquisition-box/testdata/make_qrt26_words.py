#!/usr/bin/python3
"""Synthetic stream words of a QRT26 channel set and what its analysis must find, with numpy.

Rotary encoder at 48 kHz (divisor 256): each channel's edges at fractional sample times; an edge
word half carries 0x80|0x20 and the sub-sample position in bits 8 to 15; channel 0 in the high
half of the word, channel 1 in the low half. The first edge of each channel only starts the
count. f = fs / (samples since the last edge + (p - previous p) / 256); expected: numpy mean and
standard deviation (ddof 0) of f per channel. The words go in blocks of the sizes listed.

Linear encoder: per block the first word >> 8 is the position (shown as position / 8388607),
error flags from bits 0x80, 0x40, 0x28, 0x10 of any word so far.

Writes qrt26_rotary.bin, qrt26_linear.bin (little-endian int32 words) and qrt26.txt."""

import os
import struct

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(26)
fs = 48000.0
count = 6000
blocks = [1, 700, 3, 1500, 796, 3000]
assert sum(blocks) == count

halves = np.zeros((2, count), dtype=np.int64)
expected = []
for c, (period, spread) in enumerate([(31.3, 2.0), (57.9, 5.0)]):
    t = 5.25 + c * 3.5
    edges = []
    while True:
        k = int(np.floor(t))
        if k >= count:
            break
        p = int(np.floor((t - k) * 256))
        edges.append((k, p))
        t += period + rng.uniform(-spread, spread)
    for k, p in edges:
        halves[c, k] = 0xA0 | (p << 8)
    f = [fs / ((k1 - k0) + (p1 - p0) / 256.0) for (k0, p0), (k1, p1) in zip(edges, edges[1:])]
    expected.append((len(f), float(np.mean(f)), float(np.std(f))))

words = [(int(halves[0, k]) << 16) | int(halves[1, k]) for k in range(count)]
with open(os.path.join(HERE, "qrt26_rotary.bin"), "wb") as out:
    out.write(b"".join(struct.pack("<I", w) for w in words))

linear_blocks = [(-4194304, 0x00), (8388607, 0x40), (123456, 0x10), (-8388607, 0x28)]
linear = []
states = []
flags = [False] * 4
for position, bits in linear_blocks:
    block = [((position & 0xFFFFFF) << 8) | 0x01] + [((position + 5) & 0xFFFFFF) << 8 | bits] * 3
    # The position is the first word as a signed 32-bit number shifted right by 8.
    first = struct.unpack("<i", struct.pack("<I", block[0] & 0xFFFFFFFF))[0]
    for w in block:
        flags = [flags[0] or bool(w & 0x80), flags[1] or bool(w & 0x40), flags[2] or bool(w & 0x28),
                 flags[3] or bool(w & 0x10)]
    linear += block
    states.append((first >> 8, (first >> 8) / 8388607.0, list(flags)))
with open(os.path.join(HERE, "qrt26_linear.bin"), "wb") as out:
    out.write(b"".join(struct.pack("<I", w & 0xFFFFFFFF) for w in linear))

with open(os.path.join(HERE, "qrt26.txt"), "w") as out:
    out.write("blocks " + " ".join(str(b) for b in blocks) + "\n")
    for c, (n, mean, sigma) in enumerate(expected):
        out.write("rotary %d %d %.12g %.12g\n" % (c, n, mean, sigma))
    for position, fraction, flags in states:
        out.write("linear %d %.12g %s\n" % (position, fraction, " ".join(str(int(f)) for f in flags)))
