#!/usr/bin/env python3
"""Writes sync.txt, the model of the box side's time: "adjust" lines give a USB frame number r,
a sync word w and the microframes since the stamp, m - w with m = (r * 8) & 0x3FFF raised by
0x4000 when it is below w; "unwrap" lines give a sequence of 32-bit counter values and the
capsule times after each: (time with its bits below bit 35 cleared) | (raw << 3), plus 2^35 when
the counter went back by more than 2^31, minus 2^35 when it jumped forward by more."""

import os
import random

random.seed(23124)


def adjust(r, w):
    m = (r * 8) & 0x3FFF
    w &= 0xFFFF
    if m < w:
        m += 0x4000
    return m - w


def unwrap(raws):
    time = 0
    last = 0
    out = []
    for raw in raws:
        e = (time & ~((1 << 35) - 1)) | (raw << 3)
        d = (last - raw) << 3
        if d > 1 << 34:
            e += 1 << 35
        elif d < -(1 << 34):
            e -= 1 << 35
        time, last = e, raw
        out.append(time)
    return out


cases = [(2047, 0x0008), (0, 0x3FF8), (-1, 0x0008), (-1, 0), (5, 40), (2048, 0)]
cases += [(random.randrange(0, 1 << 31), random.randrange(0, 0x4000)) for _ in range(20)]
sequences = [
    [0xFFFFFFF0, 0x00000010],
    [0x10, 0xFFFFFFF0],
    [1, 2, 0x80000000, 0x80000001, 0xFFFFFFFF, 0, 5],
    [random.randrange(0, 1 << 32) for _ in range(12)],
]
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sync.txt"), "w") as f:
    for r, w in cases:
        f.write("adjust %d %d %d\n" % (r, w, adjust(r, w)))
    for raws in sequences:
        times = unwrap(raws)
        f.write("unwrap %s\n" % " ".join("%d:%d" % p for p in zip(raws, times)))
