#!/usr/bin/python3
"""Frames of 1024 samples and their figures, computed independently with numpy and scipy.

Usage: analysis_reference.py FOLDER
Writes FOLDER/frames.f32 (the frames, float32 little-endian, one after another) and
FOLDER/frames.txt, one line per frame:
  name rate dc calibratorFrequency lowFrequency mean std narrowBand signalBin noise noiseBin distortion
"""
import sys
import numpy as np
from scipy.signal.windows import kaiser

N = 1024
HALF = N // 2
BETA = 0.1102 * (160 - 8.7)
window = kaiser(N, BETA)
window = window / window.mean()
gain = np.sqrt(N / np.sum(window ** 2))


def power_spectrum(x):
    c = np.fft.rfft(window * x) / N
    p = (c.real ** 2 + c.imag ** 2)[:HALF]
    p[1:] *= 4
    return p


def slopes(p, pos, lo, hi):
    """The band around a local maximum: walk down both sides to the first rise."""
    left = pos
    while left > lo and p[left - 1] <= p[left]:
        left -= 1
    right = pos
    while right < hi and p[right + 1] <= p[right]:
        right += 1
    return left, right


def climb(p, pos, lo, hi):
    while True:
        if pos > lo and p[pos - 1] > p[pos]:
            pos -= 1
        elif pos < hi and p[pos + 1] > p[pos]:
            pos += 1
        else:
            return pos


def figures(x, rate, dc, cal, low):
    mean = float(np.mean(x.astype(np.float64)))
    std = float(np.std(x.astype(np.float64)))
    p = power_spectrum(x.astype(np.float64))
    nyq = rate // 2

    def binof(f):
        return f * HALF // nyq if 0 <= f < nyq else -1

    lowest = max(6, binof(low)) if low >= 0 else 6
    if dc:
        peak = 0
        w = p.copy()
        w[0] *= 4
        peak = climb(w, 0, 0, HALF - 1)
        left, right = slopes(w, peak, 0, HALF - 1)
    else:
        peak = binof(int(cal)) if cal else lowest + int(np.argmax(p[lowest:]))
        peak = climb(p, peak, lowest, HALF - 1)
        left, right = slopes(p, peak, lowest, HALF - 1)
    nb = np.sqrt(np.sum(p[left:right + 1]) * 0.5) * gain
    if dc:
        noise_bin = lowest + int(np.argmax(p[lowest:]))
        return mean, std, nb, peak, std, noise_bin, 0.0
    work = p.copy()
    work[left:right + 1] = 0
    harmonics = 0.0
    if peak > 10:
        for h in range(2 * peak, HALF, peak):
            lo, hi = h - 5, min(h + 5, HALF - 1)
            top = climb(work, h, lo, hi)
            l, r = slopes(work, top, lo, hi)
            harmonics += work[top]
            work[l:r + 1] = 0
    distortion = np.sqrt(harmonics / (harmonics + p[peak])) * 100
    noise_bin = lowest + int(np.argmax(work[lowest:]))
    l, r = slopes(work, noise_bin, lowest, HALF - 1)
    noise = np.sqrt(np.sum(work[l:r + 1]) * 0.5) * gain
    return mean, std, nb, peak, noise, noise_bin, distortion


def main():
    folder = sys.argv[1]
    rng = np.random.default_rng(2024)
    t = np.arange(N)
    cases = []
    # The 100 Hz row at 5000 samples/s: RMS 1.
    cases.append(("sine100", 5000, 0, 0, -1, np.sqrt(2) * np.sin(2 * np.pi * 100 * t / 5000)))
    # 1 kHz with a 3 % second harmonic and a little noise.
    x = np.sqrt(2) * (np.sin(2 * np.pi * 1000 * t / 5000 + 0.3) + 0.03 * np.sin(2 * np.pi * 2000 * t / 5000))
    cases.append(("tone1k", 5000, 0, 1000, -1, x + rng.normal(0, 1e-3, N)))
    # 159.2 Hz, an offset and a weaker component at 700 Hz.
    x = 0.5 + 0.2 * np.sin(2 * np.pi * 159.2 * t / 5000) + 0.01 * np.sin(2 * np.pi * 700 * t / 5000)
    cases.append(("vib159", 5000, 0, 0, -1, x))
    # The calibrator frequency holds the peak at its bin although 700 Hz is stronger.
    x = 0.05 * np.sin(2 * np.pi * 300 * t / 5000) + 0.5 * np.sin(2 * np.pi * 700 * t / 5000)
    cases.append(("pinned", 5000, 0, 300, -1, x))
    # A peak at bin 10 or below has no harmonic search.
    x = np.sin(2 * np.pi * 40 * t / 5000) + 0.2 * np.sin(2 * np.pi * 80 * t / 5000)
    cases.append(("lowpeak", 5000, 0, 0, -1, x))
    # A lower border moves the search above a strong low component.
    x = 2 * np.sin(2 * np.pi * 50 * t / 5000) + 0.3 * np.sin(2 * np.pi * 400 * t / 5000)
    cases.append(("border", 5000, 0, 0, 200, x))
    # A DC reference with noise.
    cases.append(("dc", 5000, 1, 0, -1, 2.5 + rng.normal(0, 1e-3, N)))
    # Another rate: 10 kHz analysis.
    x = np.sin(2 * np.pi * 1234 * t / 10000) + 0.02 * np.sin(2 * np.pi * 2468 * t / 10000)
    cases.append(("rate10k", 10000, 0, 0, -1, x))
    with open(folder + "/frames.f32", "wb") as f, open(folder + "/frames.txt", "w") as text:
        for name, rate, dc, cal, low, x in cases:
            x32 = x.astype("<f4")
            f.write(x32.tobytes())
            m, s, nb, pb, noise, nbin, dist = figures(x32, rate, dc, cal, low)
            text.write(f"{name} {rate} {dc} {cal} {low} {m!r} {s!r} {nb!r} {pb} {noise!r} {nbin} {dist!r}\n")


main()
