"""Checks a signal-curve plot drawn offscreen: the curve passes through the pixel of every
sample as plot_pixels.py computes it, and the band between two crossing curves is filled
between them and nowhere above or below them.

Usage: check_plot.py PNG JSON   prints "ok" or the first thing out of place.

JSON: "origin": [x, y] of the plot area in pixels (one logical unit a pixel); "area", "x",
"y" as for plot_pixels.py; "curve" and its "colour" [r, g, b]; "band": {"lower", "upper"
(curves of equal sampling), "fill" [r, g, b]}, left out for a plot without a band."""
import io
import json
import os
import sys
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', '..', 'platform', 'ui', 'tests'))
import plot_pixels  # noqa: E402
import png_pixels  # noqa: E402


def pixels(spec, curve):
    out = io.StringIO()
    with redirect_stdout(out):
        plot_pixels.main(dict(spec, curve=curve))
    return [tuple(int(v) for v in line.split(',')) for line in out.getvalue().split()]


def main(path, spec):
    width, height, channels, rows = png_pixels.read_png(path)
    ox, oy = spec['origin']

    def at(x, y):
        i = (ox + x) * channels
        return tuple(rows[oy + y][i:i + 3])

    def near(x, y, colour):
        return any(at(x + dx, y + dy) == colour for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    colour = tuple(spec['colour'])
    aw, ah = spec['area']
    for x, y in pixels(spec, spec['curve']):
        if 1 <= x < aw - 1 and 1 <= y < ah - 1 and not near(x, y, colour):
            return 'no curve at sample pixel (%d, %d): %s' % (x, y, at(x, y))
    band = spec.get('band')
    if band is None:
        return 'ok'
    fill = tuple(band['fill'])
    lower = pixels(spec, band['lower'])
    upper = pixels(spec, band['upper'])
    # The first and last columns are the band's closing edges.
    for (x, ly), (_, uy) in list(zip(lower, upper))[1:-1]:
        if not 2 <= x < aw - 2:
            continue
        top, bottom = min(ly, uy), max(ly, uy)
        if bottom - top > 8 and at(x, (top + bottom) // 2) != fill:
            return 'band not filled at (%d, %d)' % (x, (top + bottom) // 2)
        for y in (top - 6, bottom + 6):
            if 0 <= y < ah and at(x, y) == fill:
                return 'fill outside the band at (%d, %d)' % (x, y)
    return 'ok'


if __name__ == '__main__':
    print(main(sys.argv[1], json.loads(sys.argv[2])))
