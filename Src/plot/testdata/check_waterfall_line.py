"""Checks a spectrogram line: the samples (float32) resampled onto the picture columns by group
maxima, coded as round(31 (v - min) / (max - min)) with the values clamped to the range, equal
the picture row (uint8). Prints OK or the first differences."""
import sys

import numpy as np

folder, columns, low, high = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
samples = np.fromfile(folder + "/samples.f32", dtype=np.float32).astype(np.float64)
row = np.fromfile(folder + "/row.u8", dtype=np.uint8)
resampled = samples.reshape(columns, -1).max(axis=1)
expected = np.round(31 * (np.clip(resampled, low, high) - low) / (high - low)).astype(np.uint8)
bad = np.nonzero(expected != row[:columns])[0]
print("OK" if len(bad) == 0 and len(row) == columns else "differ at %s: %s vs %s" % (bad[:5], expected[bad[:5]], row[bad[:5]]))
