#!/usr/bin/python3
"""Interleaved 32-bit blocks of calibrator signals as the box delivers them.

51.2 kHz, full scale 10 V (a word of 2^31 is 10 V). Channels: a 50 mV/Pa microphone with a
1 kHz tone at 94 dB (1.0024 Pa), the same microphone at 114 dB (10.024 Pa), a 100 mV/(m/s²)
accelerometer with 10 m/s² at 159.2 Hz, a 2.5 V DC reference; each with a little noise and a
3 % second harmonic (not the DC one).

Usage: calibrator_signals.py FILE BLOCKS [SAMPLES]
Writes the blocks (int32 little-endian, sample-major) and prints the numpy mean and RMS of each
channel over all samples, one channel a line.
"""
import sys
import numpy as np

RATE = 51200
FULL_SCALE = 10.0
path, blocks = sys.argv[1], int(sys.argv[2])
n = int(sys.argv[3]) if len(sys.argv) > 3 else 1024
t = np.arange(blocks * n) / RATE
rng = np.random.default_rng(101)


def tone(volts_rms, f):
    a = volts_rms * np.sqrt(2)
    return a * np.sin(2 * np.pi * f * t + 0.4) + 0.03 * a * np.sin(2 * np.pi * 2 * f * t + 1.1)


channels = [
    tone(0.05 * 1.0024, 1000.0) + 0.003 + rng.normal(0, 2e-5, t.size),
    tone(0.05 * 10.024, 1000.0) - 0.002 + rng.normal(0, 2e-5, t.size),
    tone(0.1 * 10.0, 159.2) + rng.normal(0, 2e-5, t.size),
    2.5 + rng.normal(0, 2e-4, t.size),
]
x = np.stack(channels, axis=1)
words = np.clip(np.round(x / FULL_SCALE * 2 ** 31), -2 ** 31, 2 ** 31 - 1).astype("<i4")
words.tofile(path)
volts = words.astype(np.float64) / 2 ** 31 * FULL_SCALE
for c in range(volts.shape[1]):
    print(repr(float(np.mean(volts[:, c]))), repr(float(np.sqrt(np.mean((volts[:, c] - np.mean(volts[:, c])) ** 2)))))
