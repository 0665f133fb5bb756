"""Checks a page drawn offscreen: the edges and fills of a frame with a nested rectangle, a
rectangle with a cut-out and two lines lie where the page mapping puts them.

Usage: check_drawing.py PNG   prints "ok" or the first thing out of place.

The page is 10 x 10 cm (1000 x 1000 logical units) in MM_ISOTROPIC from the top-left corner,
so a logical unit is min(width, height) / 1000 pixels."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'ui', 'tests'))
import png_pixels  # noqa: E402

WHITE = (255, 255, 255)
BLUE = (0, 0, 255)
GREEN = (0, 160, 0)
RED = (255, 0, 0)
GREY = (128, 128, 128)
BLACK = (0, 0, 0)
MAGENTA = (200, 0, 200)
LINE_BACK = (0xC8, 0xC8, 0xC0)


def main(path):
    width, height, channels, rows = png_pixels.read_png(path)
    scale = min(width, height) / 1000.0

    def at(x, y):
        row = rows[int(y * scale)]
        i = int(x * scale) * channels
        return tuple(row[i:i + 3])

    # Fills, sampled away from every edge (logical coordinates).
    fills = [
        ((90, 200), WHITE, 'left of the frame'),
        ((112, 200), BLUE, 'frame border'),
        ((138, 200), GREEN, 'frame background between border and usable area'),
        ((200, 200), RED, 'rectangle in the usable area (50, 50, 150, 150)'),
        ((262, 262), GREEN, 'frame background below right of the usable area'),
        ((550, 150), GREY, 'rectangle around the cut-out'),
        ((650, 250), WHITE, 'cut-out'),
        ((750, 350), GREY, 'rectangle below right of the cut-out'),
        ((250, 600), WHITE, 'inside the transparent box of lines'),
        ((250, 500), BLACK, 'top line of the box'),
        ((100, 600), BLACK, 'left line of the box'),
        ((400, 600), BLACK, 'right line of the box'),
        ((250, 700), BLACK, 'bottom line of the box'),
        ((650, 650), MAGENTA, 'crossing of the diagonals'),
        ((560, 650), LINE_BACK, 'background of the crossed lines'),
        ((950, 950), WHITE, 'paper outside every element'),
    ]
    for (x, y), colour, what in fills:
        if at(x, y) != colour:
            return '%s at (%d, %d): %s, expected %s' % (what, x, y, at(x, y), colour)

    # Edges along the row through the middle of the frame: where each colour begins.
    y = int(200 * scale)
    row = rows[y]
    changes = []
    for x in range(1, int(400 * scale)):
        here = tuple(row[x * channels:x * channels + 3])
        before = tuple(row[(x - 1) * channels:(x - 1) * channels + 3])
        if here != before:
            changes.append((x, here))
    expected = [(100, BLUE), (125, GREEN), (150, RED), (250, GREEN), (275, BLUE), (300, WHITE)]
    if [c for _, c in changes] != [c for _, c in expected]:
        return 'colours along the frame row: %s' % changes
    for (x, _), (logical, _) in zip(changes, expected):
        if abs(x - logical * scale) > 1.5:
            return 'edge at pixel %d, expected %.1f (logical %d)' % (x, logical * scale, logical)
    return 'ok'


if __name__ == '__main__':
    print(main(sys.argv[1]))
