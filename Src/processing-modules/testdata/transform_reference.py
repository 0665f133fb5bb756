"""Expected output of the spectrum transform for one float32 spectrum, in single precision as the
module computes its factors.

usage: transform_reference.py IN OUT sum N_IN D_IN D_OUT SPEED DIRECTION N_OUT
    DIRECTION: order-frequency, frequency-order or frequency-frequency. The input lines are summed
    into output lines: line 0 alone, then line i the input lines from floor((i - 1) r + 1) up to
    but not including floor(i r + 1), r the number of input lines per output line.
usage: transform_reference.py IN OUT bands N_IN LINE_HZ KIND HIGHEST
    KIND 0 third octaves, 1 octaves, 2 twelfth octaves, 3 Bark. Band 0 takes the lines below the
    first edge, band b those from edge b - 1 up to edge b; a run of bands without lines between two
    bands with lines gets the straight line between those two; the band count follows the highest
    frequency."""
import math
import sys

import numpy as np

f32 = np.float32
src, dst, mode = sys.argv[1], sys.argv[2], sys.argv[3]
x = np.fromfile(src, dtype="<f4")


def edges(kind):
    if kind == 1:
        return [27.5 * 2.0 ** k for k in range(13)]
    if kind == 2:
        return [round(27.5 * 2.0 ** (k / 12), 3) for k in range(145)]
    if kind == 3:
        return [20, 100, 200, 300, 400, 510, 630, 770, 920, 1080, 1270, 1480, 1720, 2000, 2320, 2700, 3150,
                3700, 4400, 5300, 6400, 7700, 9500, 12000, 15500, 20500, 27000, 112640]
    return [round(27.5 * 2.0 ** (k / 3), 3) for k in range(37)]


def band_count(highest, kind):
    f = float(highest)
    if kind == 3:
        return int(13 * math.atan(0.00076 * f) + 3.5 * math.atan((f / 7500) ** 2)) + 1
    per_octave = {0: 3, 1: 1, 2: 12}[kind]
    return int(per_octave * math.log2(f / 27.5)) + 2


if mode == "sum":
    n_in, d_in, d_out, speed = int(sys.argv[4]), f32(sys.argv[5]), f32(sys.argv[6]), f32(sys.argv[7])
    direction, n_out = sys.argv[8], int(sys.argv[9])
    rotation = f32(speed * f32(0.0166667))
    span = f32(f32(n_in) * d_in)
    if direction == "order-frequency":
        top = f32(span * rotation)
    elif direction == "frequency-order":
        top = f32(span / rotation)
    else:
        top = span
    r = f32(f32(f32(n_in) * d_out) / top)
    count = int(f32(f32(n_in) / r) + f32(1.0))
    out = np.zeros(max(n_out, count) + 1)
    out[0] = x[0]
    c = r
    s = 1
    for i in range(1, count):
        t = max(min(int(f32(c + f32(1.0))), n_in), s)
        out[i] = x[s:t].astype(np.float64).sum()
        s = t
        c = f32(c + r)
    result = out[:n_out]
else:
    n_in, line_hz, kind, highest = int(sys.argv[4]), f32(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
    table = [f32(e) for e in edges(kind)]
    frequencies = np.arange(n_in, dtype=np.float32) * line_hz
    bands = []
    empty = []
    lower = f32(-1.0)
    for edge in table:
        inside = (frequencies >= lower) & (frequencies < edge) if bands else frequencies < edge
        bands.append(x[inside].astype(np.float64).sum())
        empty.append(not inside.any())
        lower = edge
        if not (frequencies >= edge).any():
            break
    b = 1
    while b < len(bands):
        if not empty[b]:
            b += 1
            continue
        k = b
        while k < len(bands) and empty[k]:
            k += 1
        if k == len(bands):
            break
        for m in range(b, k):
            bands[m] = bands[b - 1] + (m - b + 1) * (bands[k] - bands[b - 1]) / (k - b + 1)
        b = k
    n_out = band_count(highest, kind)
    result = np.zeros(n_out)
    result[:min(n_out, len(bands))] = bands[:n_out]
np.asarray(result).astype("<f4").tofile(dst)
