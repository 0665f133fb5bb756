"""Expected output of the spectrum transform, in single precision as the module computes its factors.

usage: transform_reference.py IN OUT sum N_IN D_IN D_OUT SPEED DIRECTION N_OUT SPECTRA HIGHEST
    DIRECTION: order-frequency, frequency-order or frequency-frequency; HIGHEST the configured
    highest frequency, onto which frequency-frequency maps the input's span. IN holds SPECTRA
    spectra of N_IN lines interleaved (line k of spectrum j at k * SPECTRA + j); OUT gets N_OUT
    lines of each, interleaved alike. The span of the input maps onto `top` (the span times the
    rotation frequency, the span over it, or HIGHEST); r = N_IN * D_OUT / top input lines make one
    output line, and the spectrum is reduced into a zeroed buffer of max(N_OUT, lines) + 1 values,
    lines = top / D_OUT rounded: for r < 2 by linear interpolation at the positions
    (1 - phase) r + i r, the last line held from the position where it is reached on; else by
    summing intervals of r lines, an interval begun before the spectrum first finishing with the
    sum carried over. The phase (1 at first) and the carried sum (0 at first) pass from each
    spectrum to the next.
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


def interpolate(x, r, phase):
    """Linear interpolation of the lines x at the positions (1 - phase) r + i r; returns the
    outputs and the new phase."""
    count = len(x)
    e = f32(f32(count) / r + phase)
    k = int(e)
    out = np.zeros(k)
    holding = False
    for i in range(k):
        position = f32(f32(f32(1.0) - phase) * r + f32(f32(i) * r))
        t = int(position)
        p = f32(position - f32(t))
        holding = holding or t >= count - 1
        out[i] = x[count - 1] if holding else (1 - float(p)) * float(x[t]) + float(p) * float(x[t + 1])
    return out, f32(e - f32(k))


def interval_sums(x, r, phase, carried):
    """Sums of consecutive intervals of r lines; an interval begun before x (phase > 0 of it
    covered, its sum carried) is finished first. Returns the outputs, the phase and the sum
    carried into the next call."""
    count = len(x)
    c = f32(f32(f32(1.0) - phase) * r)
    e = f32(f32(count) / r + phase)
    k = int(e)
    if k == 0:
        return np.zeros(0), e, carried + x.astype(np.float64).sum()
    out = np.zeros(k)
    s = 0
    i = 0
    if int(f32(r * phase)) > 0:
        t = min(int(f32(c + f32(1.0))), count)
        out[0] = carried + x[:t].astype(np.float64).sum()
        c = f32(c + r)
        s = t
        i = 1
    for i in range(i, k):
        t = min(int(f32(c + f32(1.0))), count)
        out[i] = x[s:t].astype(np.float64).sum() if t > s else 0.0
        s = max(s, t)
        c = f32(c + r)
    return out, f32(e - f32(k)), x[s:].astype(np.float64).sum() if s < count else 0.0


if mode == "sum":
    n_in, d_in, d_out, speed = int(sys.argv[4]), f32(sys.argv[5]), f32(sys.argv[6]), f32(sys.argv[7])
    direction, n_out, spectra, highest = sys.argv[8], int(sys.argv[9]), int(sys.argv[10]), f32(sys.argv[11])
    rotation = f32(speed * f32(0.0166667))
    span = f32(f32(n_in) * d_in)
    if direction == "order-frequency":
        top = f32(span * rotation)
    elif direction == "frequency-order":
        top = f32(span / rotation)
    else:
        top = highest
    lines = int(f32(top / d_out + f32(0.5)))
    r = f32(f32(f32(n_in) * d_out) / top)
    phase, carried = f32(1.0), 0.0
    result = np.zeros(n_out * spectra)
    for j in range(spectra):
        spectrum = x[j::spectra][:n_in]
        if r < 2:
            values, phase = interpolate(spectrum, r, phase)
        else:
            values, phase, carried = interval_sums(spectrum, r, phase, carried)
        buffer = np.zeros(max(n_out, lines) + 1)
        buffer[:len(values)] = values
        result[j::spectra] = buffer[:n_out]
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
