"""Checks a scale grid drawn offscreen: grid lines, marker lines and tick labels stand where the
grid's own mapping puts them.

Usage: check_scale_grid.py PNG JSON   prints "ok" or the first thing out of place.

JSON (device pixels): "plot": [left, top, right, bottom]; "grid": [r, g, b]; "vertical" and
"horizontal": places of grid lines; "labels_below": x of labels whose top is at "label_top";
"labels_left": y of labels whose right edge is at "label_right"; "axis_x", "axis_y": extra
lines in the "axis" colour; "dotted": {"colour": [r, g, b],
"xs": [...]} for marker lines; "no_dotted": x where no marker line may stand."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'ui', 'tests'))
import png_pixels  # noqa: E402


def main(path, wanted):
    width, height, channels, rows = png_pixels.read_png(path)

    def at(x, y):
        i = x * channels
        return tuple(rows[y][i:i + 3])

    left, top, right, bottom = wanted['plot']
    grid = tuple(wanted.get('grid', (180, 180, 180)))
    vertical = wanted.get('vertical', [])
    horizontal = wanted.get('horizontal', [])

    def rows_between():
        edges = [top] + sorted(horizontal) + [bottom]
        return [(a + b) // 2 for a, b in zip(edges, edges[1:])]

    def columns_between():
        edges = [left] + sorted(vertical) + [right]
        return [(a + b) // 2 for a, b in zip(edges, edges[1:])]

    for x in vertical:
        for y in rows_between():
            if at(x, y) != grid:
                return 'no grid line at x=%d (y=%d): %r' % (x, y, at(x, y))
    for y in horizontal:
        for x in columns_between():
            if at(x, y) != grid:
                return 'no grid line at y=%d (x=%d): %r' % (y, x, at(x, y))
    if vertical or horizontal:
        for x in columns_between():
            for y in rows_between():
                if at(x, y) == grid:
                    return 'a grid pixel between the lines at (%d, %d)' % (x, y)

    def dark_in(x0, y0, x1, y1):
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                if sum(at(x, y)) < 200:
                    return True
        return False

    label_top = wanted.get('label_top')
    for x in wanted.get('labels_below', []):
        if not dark_in(x - 12, label_top, x + 12, label_top + 40):
            return 'no label below x=%d' % x
    label_right = wanted.get('label_right')
    for y in wanted.get('labels_left', []):
        if not dark_in(label_right - 40, y - 10, label_right, y + 10):
            return 'no label left of y=%d' % y
    axis = tuple(wanted.get('axis', (128, 128, 128)))
    for x in wanted.get('axis_x', []):
        for y in range(top + 10, bottom - 10, 40):
            if at(x, y) != axis:
                return 'no extra line at x=%d (y=%d): %r' % (x, y, at(x, y))
    for y in wanted.get('axis_y', []):
        for x in range(left + 10, right - 10, 40):
            if at(x, y) != axis:
                return 'no extra line at y=%d (x=%d): %r' % (y, x, at(x, y))
    dotted = wanted.get('dotted')
    if dotted:
        colour = tuple(dotted['colour'])
        for x in dotted['xs']:
            hits = sum(1 for y in range(top + 1, bottom) if at(x, y) == colour)
            if hits < (bottom - top) // 5:
                return 'no marker line at x=%d (%d pixels)' % (x, hits)
        for x in dotted.get('none', []):
            if any(at(x, y) == colour for y in range(top + 1, bottom)):
                return 'a marker line at x=%d' % x
    return 'ok'


if __name__ == '__main__':
    print(main(sys.argv[1], json.loads(sys.argv[2])))
