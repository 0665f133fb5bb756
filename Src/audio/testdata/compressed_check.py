#!/usr/bin/python3
"""Reads a compressed copy with scipy.io.wavfile and prints its rate, sample type, channels,
frames and the largest magnitude.
    compressed_check.py FILE
"""
import sys
import warnings

import numpy as np
from scipy.io import wavfile

warnings.simplefilter("ignore")
rate, data = wavfile.read(sys.argv[1])
data = data.reshape(len(data), -1)
print(rate, data.dtype, data.shape[1], data.shape[0], int(np.abs(data.astype(np.int64)).max()))
