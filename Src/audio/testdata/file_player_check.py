#!/usr/bin/python3
"""Compares what the file player wrote (16-bit stereo, raw) with two channels of the source file
read by scipy.io.wavfile; channel -1 stands for silence. Prints "ok FRAMES" or the first difference.
    file_player_check.py SOURCE OUT LEFT RIGHT
"""
import sys
import warnings

import numpy as np
from scipy.io import wavfile

warnings.simplefilter("ignore")
_, source = wavfile.read(sys.argv[1])
source = source.reshape(len(source), -1)
played = np.fromfile(sys.argv[2], dtype="<i2").reshape(-1, 2)
picks = [int(sys.argv[3]), int(sys.argv[4])]
expected = np.stack([source[:, c] if c >= 0 else np.zeros(len(source), dtype=np.int16) for c in picks], axis=1)
if played.shape != expected.shape:
    print("frames", played.shape[0], "expected", expected.shape[0])
    sys.exit(1)
bad = np.argwhere(played != expected)
if len(bad):
    f, c = bad[0]
    print("frame", f, "channel", c, played[f, c], "expected", expected[f, c])
    sys.exit(1)
print("ok", played.shape[0])
