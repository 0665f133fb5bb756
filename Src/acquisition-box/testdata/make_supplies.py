#!/usr/bin/env python3
"""Writes supplies.txt: the eleven supply values a box computes from the power controller's
words of registers 0xCA to 0xCD, one line per case: box kind, power version, the three words of
each register, then the values as hexadecimal floats ('-' for a value the kind does not
deliver). Each value is word x numerator / denominator x 5/2048 in single precision, rounded
after every step (struct)."""

import os
import struct

K = 5.0 / 2048.0

# (register, word, value index, numerator, denominator, which kinds)
TABLE = [
    (0xCA, 0, 0, 44, 22, None), (0xCA, 1, 1, 1, 1, None),
    (0xCB, 0, 2, 69, 22, None), (0xCB, 1, 4, 32, 22, None), (0xCB, 2, 5, -100, 47, "not3"),
    (0xCC, 0, 3, 242, 22, None), (0xCC, 1, 6, 122, 22, "not3"), (0xCC, 2, 7, -100, 16, "not3"),
    (0xCD, 0, 8, 116, 16, "4"), (0xCD, 1, 9, 116, 16, "4"), (0xCD, 2, 10, 400, 1, "4"),
]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def values(kind, power, words):
    reads = kind == 4 or (kind in (2, 3) and power >= 10)
    out = ["-"] * 11
    if not reads:
        return out
    for reg, word, index, num, den, which in TABLE:
        if which == "not3" and kind == 3:
            continue
        if which == "4" and kind != 4:
            continue
        w = words[reg - 0xCA][word]
        out[index] = f32(f32(f32(float(w) * num) / den) * K).hex()
    return out


CASES = [
    (4, 5, [[2048, 1000, 3], [1234, 4095, 65535], [777, 1, 2], [40000, 100, 8191]]),
    (3, 10, [[1, 2, 3], [4, 5, 6], [7, 8, 9], [10, 11, 12]]),
    (2, 10, [[0x8000, 0x7FFF, 0xFFFF], [0x0101, 0x1234, 0xABCD], [2047, 2049, 4096], [5, 6, 7]]),
    (2, 9, [[100, 200, 300], [400, 500, 600], [700, 800, 900], [1, 2, 3]]),
    (1, 12, [[100, 200, 300], [400, 500, 600], [700, 800, 900], [1, 2, 3]]),
]

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "supplies.txt"), "w") as f:
    for kind, power, words in CASES:
        regs = " ".join(",".join(str(w) for w in r) for r in words)
        f.write("%d %d %s %s\n" % (kind, power, regs, " ".join(values(kind, power, words))))
