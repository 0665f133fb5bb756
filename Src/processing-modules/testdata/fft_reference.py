"""Expected output of the FFT module for float32 blocks: the window scaled to mean `res` over its
first half, the block zero-padded to N = n * res, rfft / N, one-sided amplitudes or powers, peak or
RMS calibrated; blocks laid out one after another or transposed (line k of block i at k * b + i).

usage: fft_reference.py IN OUT TYPE NORM RES POWER N BLOCKS TRANSPOSE
OUT receives the spectra followed by the gauge factor."""
import sys

import numpy as np

KAISER_BETA_160 = 0.1102 * (160 - 8.7)
WINDOWS = {
    0: lambda n: np.ones(n),
    1: np.hamming,
    2: np.hanning,
    3: np.blackman,
    4: lambda n: np.kaiser(n, KAISER_BETA_160),
    5: np.bartlett,
}

src, dst = sys.argv[1], sys.argv[2]
kind, norm, res, power, n, blocks, transpose = (int(a) for a in sys.argv[3:10])
x = np.fromfile(src, dtype="<f4").astype(np.float64)
h = n // 2
w = WINDOWS[kind](n).astype(np.float64)
w = w * res * h / w[:h].sum()
wgauge = 1.0 if kind == 0 else np.sqrt(h) * res / np.sqrt((w[:h] ** 2).sum())
scale, gauge = (np.sqrt(0.5) * wgauge, 1.0) if norm else (1.0, np.sqrt(0.5) * wgauge)
N = n * res
half = N // 2
count = max(blocks, 1)
spectra = np.zeros((count, half))
for i in range(count):
    padded = np.zeros(N)
    padded[:n] = w * x[i * n:(i + 1) * n] * scale
    X = np.fft.rfft(padded) / N
    if power:
        spectra[i] = np.abs(X[:half]) ** 2 * np.r_[1, np.full(half - 1, 4.0)]
    else:
        spectra[i] = np.abs(X[:half]) * np.r_[1, np.full(half - 1, 2.0)]
out = spectra.T.ravel() if (blocks > 0 and transpose) else spectra.ravel()
np.concatenate([out, [gauge]]).astype("<f4").tofile(dst)
