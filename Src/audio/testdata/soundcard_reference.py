#!/usr/bin/python3
"""Reference of the sound-card input: writes a 16-bit stereo tone as raw PCM and the float
blocks the module must send for it (sample x 2^-15 x full scale, single precision).
    soundcard_reference.py TONE EXPECTED FRAMES FS1 FS2 [FS3 FS4]
TONE gets the interleaved int16 frames; EXPECTED the float32 output frames, interleaved by
channel: with four full-scale values, channels 3 and 4 carry left and right again.
"""
import sys

import numpy as np


def main():
    tone_path, expected_path = sys.argv[1], sys.argv[2]
    frames = int(sys.argv[3])
    scales = [np.float32(v) for v in sys.argv[4:]]
    f = np.arange(frames, dtype=np.float64)
    left = np.round(32767.0 * np.sin(2.0 * np.pi * 441.0 * f / 22050.0)).astype(np.int16)
    right = np.round(-16384.0 * np.sin(2.0 * np.pi * 100.0 * f / 22050.0 + 0.5)).astype(np.int16)
    left[3] = 32767
    left[4] = -32768
    tone = np.stack([left, right], axis=1)
    tone.astype("<i2").tofile(tone_path)
    unit = np.float32(2.0 ** -15)
    sources = [left, right, left, right]
    out = np.stack([(sources[k].astype(np.float32) * unit) * scales[k] for k in range(len(scales))], axis=1)
    out.astype("<f4").tofile(expected_path)


if __name__ == "__main__":
    main()
