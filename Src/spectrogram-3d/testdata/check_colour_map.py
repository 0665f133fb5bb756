#!/usr/bin/python3
"""Checks a colour map drawn offscreen against the colours its indices should show.

Usage: check_colour_map.py PNG RGB WIDTH HEIGHT   prints "ok" or the first pixel out of place.

RGB: WIDTH x HEIGHT x 3 bytes, the top row first: the colour-table entry of each pixel's index.
The PNG's top-left WIDTH x HEIGHT pixels must be these colours."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'ui', 'tests'))
import png_pixels  # noqa: E402


def main(path, rgb_path, width, height):
    png_width, png_height, channels, rows = png_pixels.read_png(path)
    if png_width < width or png_height < height:
        print('picture %d x %d smaller than the map %d x %d' % (png_width, png_height, width, height))
        return
    wanted = open(rgb_path, 'rb').read()
    distinct = set()
    for y in range(height):
        for x in range(width):
            got = tuple(rows[y][x * channels:x * channels + 3])
            i = (y * width + x) * 3
            want = tuple(wanted[i:i + 3])
            distinct.add(want)
            if got != want:
                print('pixel %d, %d: got %s, wanted %s' % (x, y, got, want))
                return
    print('ok %d colours' % len(distinct))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
