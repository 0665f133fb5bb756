"""The pixels a signal-curve plot draws for the samples of an equidistant curve, computed from
the plot's own rules: the samples of the plot's X range with one to spare on each side, each
at x = x_min + i * step mapped linearly into the plot area (y upwards), truncated.

Usage: plot_pixels.py JSON   prints "x,y" per drawn sample, one per line.

JSON: "area": [width, height] of the plot area in logical units; "x", "y": the plot's ranges
[min, max]; "curve": {"x_min", "x_max", "values"} (the curve's step is (x_max - x_min) / n)."""
import json
import math
import struct
import sys


def f32(value):
    return struct.unpack('f', struct.pack('f', value))[0]


def index_a(curve, x):
    # The nearest sample index of x, rounded as the curve rounds it (in single precision).
    n = len(curve['values'])
    lo, hi = f32(curve['x_min']), f32(curve['x_max'])
    if lo == hi:
        return 0
    return math.trunc(f32(f32(f32(n * f32(f32(x) - lo)) / f32(hi - lo)) + 0.5))


def main(spec):
    width, height = spec['area']
    (xmin, xmax), (ymin, ymax) = spec['x'], spec['y']
    curve = spec['curve']
    values = curve['values']
    i0 = max(0, index_a(curve, xmin) - 1)
    i1 = min(len(values) - 1, index_a(curve, xmax) + 1)
    step = f32(f32(curve['x_max'] - curve['x_min']) / len(values))
    for i in range(i0, i1 + 1):
        x = f32(curve['x_min']) + i * step
        px = math.trunc(width / (xmax - xmin) * (x - xmin))
        py = math.trunc(height / (ymax - ymin) * (f32(values[i]) - ymin))
        print('%d,%d' % (px, height - py))


if __name__ == '__main__':
    with open(sys.argv[1]) as f:
        main(json.load(f))
