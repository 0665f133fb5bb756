#!/usr/bin/env python3
"""Writes demux.txt: two analog channels of a 96 kHz converter at 48 kHz as the box streams them
(first channel, then second; each word the sample scaled to 2^31 with the channel's stream
address in bits 3, 4, 5 and 7), and what the demultiplexer must make of them. The first channel
is AC coupled beside a DC coupled partner, so it gets the software high-pass: the state follows
y = (1 - c) y + c x, c = 1 - exp(-1/fs), started at the mean of the first transfer (the model
of scipy.signal.lfilter([c], [1, c - 1], x, zi=[(1 - c) mean])), and the sample is x - y with
x = word / 2^31 / fullscale / sensitivity. The second gets (word / 2^31 / fullscale - offset) /
sensitivity. Lines: "setup" with rate, frames per transfer and full-scale factor; one
"channel" line per channel (signal id, sensitivity, offset, stream address); then one line per
frame: the two words and the two expected values."""

import math
import os

RATE = 48000
FRAMES_PER_TRANSFER = 256
FRAMES = 2 * FRAMES_PER_TRANSFER
FULLSCALE = 0.8881  # the 1 V range
CHANNELS = [(7, 0.5, 0.1, 0), (20, 2.0, -0.2, 8)]


def word(value, address):
    w = int(round(value * 2 ** 31))
    w = max(-2 ** 31, min(2 ** 31 - 1, w))
    w = (w & ~0xB8) | address
    return ((w + 2 ** 31) % 2 ** 32) - 2 ** 31


def lfilter_state(c, xs, start):
    """The state sequence of lfilter([c], [1, c - 1], xs, zi=[(1 - c) start])."""
    out = []
    z = (1 - c) * start
    for x in xs:
        y = c * x + z
        z = (1 - c) * y
        out.append(y)
    return out


waves = [
    [0.3 * math.sin(2 * math.pi * 1000 * k / RATE) + 0.05 for k in range(FRAMES)],
    [0.5 * math.sin(2 * math.pi * 370 * k / RATE + 0.4) for k in range(FRAMES)],
]
words = [[word(waves[ch][k], CHANNELS[ch][3]) for k in range(FRAMES)] for ch in range(2)]

c = 1 - math.exp(-1 / RATE)
id0, sens0, off0, _ = CHANNELS[0]
x0 = [w / 2 ** 31 / FULLSCALE / sens0 for w in words[0]]
mean0 = sum(x0[:FRAMES_PER_TRANSFER]) / FRAMES_PER_TRANSFER
state = lfilter_state(c, x0, mean0)
out0 = [x - y for x, y in zip(x0, state)]
id1, sens1, off1, _ = CHANNELS[1]
out1 = [(w / 2 ** 31 / FULLSCALE - off1) / sens1 for w in words[1]]

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "demux.txt"), "w") as f:
    f.write("setup %d %d %r\n" % (RATE // 1000, FRAMES_PER_TRANSFER, FULLSCALE))
    for ident, sens, off, address in CHANNELS:
        f.write("channel %d %r %r %d\n" % (ident, sens, off, address))
    for k in range(FRAMES):
        f.write("%d %d %.9g %.9g\n" % (words[0][k], words[1][k], out0[k], out1[k]))
