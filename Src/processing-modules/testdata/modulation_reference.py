"""Modulation spectrogram rows of float32 blocks (R rows of T values each, row r at r * T), one
output per segment: the rows' segments are windowed (rectangular or Hann, scaled to a mean of 1
over the first half), transformed by rfft / N and turned into one-sided amplitudes (M = N / 2
lines, all but line 0 doubled). With 0 < A < T each block first gives its straddling segments
(the last t = L - A, L - 2A, ... values of the previous block's row, then the first L - t of its
own; the first block is its own previous block), then the segments starting at 0, A, 2A, ... that
fit; otherwise one segment of the first L values. Each row ends with line 0 set to 0 (ZERO) or,
with INDEX, every value v becomes 100 v / (v + d + OFFSET), d the row's line 0.

usage: modulation_reference.py IN OUT T R L A WINDOW ZERO INDEX OFFSET"""
import sys

import numpy as np

src, dst = sys.argv[1], sys.argv[2]
T, R, L, A, window, zero, index = (int(a) for a in sys.argv[3:10])
offset = float(sys.argv[10])
blocks = np.fromfile(src, dtype="<f4").astype(np.float64).reshape(-1, R, T)
w = np.ones(L) if window == 0 else np.hanning(L)
w = w * (L // 2) / w[: L // 2].sum()
M = L // 2
gain = np.r_[1.0, np.full(M - 1, 2.0)]


def transform(segments):
    rows = np.abs(np.fft.rfft(segments * w, axis=1)[:, :M]) / L * gain
    if zero:
        rows[:, 0] = 0.0
    elif index:
        rows = 100.0 * rows / (rows + rows[:, :1] + offset)
    return rows


outputs = []
for b, block in enumerate(blocks):
    previous = blocks[b - 1] if b > 0 else block
    if 0 < A < T:
        t = L - A
        while t > 0:
            outputs.append(transform(np.concatenate([previous[:, T - t:], block[:, : L - t]], axis=1)))
            t -= A
        start = 0
        while start + L <= T:
            outputs.append(transform(block[:, start:start + L]))
            start += A
    else:
        outputs.append(transform(block[:, :L]))
np.concatenate([o.ravel() for o in outputs]).astype("<f4").tofile(dst)
