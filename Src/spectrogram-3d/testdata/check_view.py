#!/usr/bin/python3
"""Checks a visualiser drawn offscreen: its frame, the labels of its scale grid and a plain
inside (the grid draws no lines).

Usage: check_view.py PNG JSON   prints "ok" or the first thing out of place.

JSON (device pixels): "frame": [left, top, right, bottom], whose four edges must be dark;
"ink": boxes [left, top, right, bottom] that must hold a pixel that is not white; "plain":
boxes of one colour throughout (no grid line crosses them)."""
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

    def dark(x, y):
        return max(at(x, y)) < 100

    def box_has_ink(box):
        left, top, right, bottom = box
        return any(at(x, y) != (255, 255, 255) for y in range(top, bottom) for x in range(left, right))

    left, top, right, bottom = wanted['frame']
    # An edge is dark along most of its length (labels may stand over it).
    for name, points in (('top', [(x, top) for x in range(left, right)]),
                         ('bottom', [(x, bottom) for x in range(left, right)]),
                         ('left', [(left, y) for y in range(top, bottom)]),
                         ('right', [(right, y) for y in range(top, bottom)])):
        near = [any(dark(min(max(x + dx, 0), width - 1), min(max(y + dy, 0), height - 1))
                    for dx in (-2, -1, 0, 1, 2) for dy in (-2, -1, 0, 1, 2)) for x, y in points]
        if sum(near) < 0.9 * len(near):
            return f'the {name} edge of the frame is missing'
    for box in wanted.get('ink', []):
        if not box_has_ink(box):
            return f'nothing drawn in {box}'
    for box in wanted.get('plain', []):
        left, top, right, bottom = box
        colours = {at(x, y) for y in range(top, bottom) for x in range(left, right)}
        if len(colours) != 1:
            return f'something drawn in {box}'
    return 'ok'


if __name__ == '__main__':
    print(main(sys.argv[1], json.loads(sys.argv[2])))
