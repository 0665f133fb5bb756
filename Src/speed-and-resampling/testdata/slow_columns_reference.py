#!/usr/bin/python3
"""Where the bytes of a slow source land in the multiplexed buffer, computed with numpy.

usage: slow_columns_reference.py IN OUT LENGTH TOTAL POS WIDTH NBYTES
IN holds the incoming block (float32, LENGTH rows of TOTAL - RAW channels, RAW = POS + WIDTH is
not needed: the incoming channels are read back from IN's size). The source writes the byte ramp
0, 1, 2, ... (modulo 256) of NBYTES bytes row by row into its columns [POS, POS + WIDTH). OUT
gets the expected buffer: LENGTH rows of TOTAL 32-bit cells (as float32 bit patterns), the
incoming channels in the last columns, the source's bytes reshaped to (rows, 4 * WIDTH), other
raw cells 0.
"""
import sys

import numpy as np

length, total, pos, width, nbytes = (int(a) for a in sys.argv[3:8])
block = np.fromfile(sys.argv[1], dtype=np.uint32).reshape(length, -1)
std = block.shape[1]
out = np.zeros((length, total), dtype=np.uint32)
out[:, total - std:] = block
ramp = (np.arange(nbytes) % 256).astype(np.uint8)
rows = nbytes // (4 * width)
cells = ramp[:rows * 4 * width].reshape(rows, 4 * width).view('<u4').reshape(rows, width)
out[:rows, pos:pos + width] = cells
out.view(np.float32).tofile(sys.argv[2])
