#!/usr/bin/python3
"""Reference for the anti-aliasing prototype of the downsampling filter, with scipy.

The prototype is a Kaiser-windowed (beta 9) low-pass of 4418 taps with cutoff 0.002108 cycles per
step, scaled to a coefficient sum of 20.4906, with 3 zeros before and 19 after (4440 entries).
scipy.signal.firwin designs it independently; freqz gives its response. Output lines:
    coef <index> <value>          selected table entries
    resp <cycles per step> <dB>   response relative to DC
    passband <min dB> <max dB>    over 0 .. 0.0015
    stopband <max dB>             over 0.003 .. 0.5
"""
import numpy as np
from scipy import signal

taps = signal.firwin(4418, 0.002108, window=("kaiser", 9.0), fs=1.0)
taps = taps / taps.sum() * 20.4906
table = np.concatenate([np.zeros(3), taps, np.zeros(19)])


def db(freqs):
    _, h = signal.freqz(table, worN=np.asarray(freqs, dtype=float), fs=1.0)
    return 20 * np.log10(np.abs(h) / table.sum())


with open("prototype_reference.txt", "w") as out:
    for i in [0, 2, 3, 4, 500, 1000, 2000, 2211, 2212, 3000, 4000, 4420, 4421, 4439]:
        out.write("coef %d %.9e\n" % (i, table[i]))
    for f, v in zip(*(lambda fs: (fs, db(fs)))([0.0005, 0.001, 0.0015, 0.002, 0.0025, 0.003, 0.004, 0.01, 0.1])):
        out.write("resp %g %.4f\n" % (f, v))
    passband = db(np.linspace(0.0, 0.0015, 301))
    out.write("passband %.4f %.4f\n" % (passband.min(), passband.max()))
    out.write("stopband %.4f\n" % db(np.linspace(0.003, 0.5, 50001)).max())
