"""Checks four coloured bars drawn offscreen: the green of the bar colour along the middle of
each bar, and the black marker stripe of the first.

Usage: check_bars.py PNG   prints "ok" or the first count that differs.

The page is 10 x 10 cm drawn at 1000 x 1000 pixels: one pixel a logical unit. Each bar is 100
units square (after the widening of its usable rectangle) with its top-left corner at
(100 + 200 k, 100); range 0..100. The vertical bar holds 25 with a marker at 50 (P(0.05) = 5
thick, P(0.025) = 2 above its place), the horizontal one 25, the left/right block (10 wide,
centred on the value) 150 and the up/down block -5: both blocks show only the half that lies
inside their bar."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'ui', 'tests'))
import png_pixels  # noqa: E402

GREEN = (0, 255, 0)
GREY = (128, 128, 128)
BLACK = (0, 0, 0)


def main(path):
    width, height, channels, rows = png_pixels.read_png(path)

    def at(x, y):
        i = x * channels
        return tuple(rows[y][i:i + 3])

    def column(x):
        return [at(x, y) for y in range(100, 200)]

    def row(x0):
        return [at(x, 150) for x in range(x0, x0 + 100)]

    vertical = column(130)
    expected = [GREY] * 48 + [BLACK] * 5 + [GREY] * 22 + [GREEN] * 25
    if vertical != expected:
        return 'vertical bar: %s' % [(i + 100, c) for i, c in enumerate(vertical) if c != expected[i]][:5]
    checks = [
        ('horizontal bar', row(300), [GREEN] * 25 + [GREY] * 75),
        ('left/right block', row(500), [GREY] * 95 + [GREEN] * 5),
        ('up/down block', column(750), [GREY] * 95 + [GREEN] * 5),
    ]
    for what, got, want in checks:
        if got != want:
            return '%s: %d green, %d grey, %d other' % (what, got.count(GREEN), got.count(GREY),
                                                        len(got) - got.count(GREEN) - got.count(GREY))
    return 'ok'


if __name__ == '__main__':
    print(main(sys.argv[1]))
