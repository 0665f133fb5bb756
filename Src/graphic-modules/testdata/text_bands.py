"""Counts the lines of text in an area of a page drawn offscreen: the bands of consecutive pixel
rows that hold a pixel darker than mid-grey, and the first and last such row of each band.

Usage: text_bands.py PNG X0,Y0,X1,Y1   prints "COUNT: top-bottom top-bottom ..." (pixels)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'ui', 'tests'))
import png_pixels  # noqa: E402


def main(path, area):
    x0, y0, x1, y1 = (int(v) for v in area.split(','))
    width, height, channels, rows = png_pixels.read_png(path)

    def dark(row, x):
        i = x * channels
        return sum(row[i:i + 3]) < 3 * 128

    bands = []
    for y in range(max(y0, 0), min(y1, height)):
        if any(dark(rows[y], x) for x in range(max(x0, 0), min(x1, width))):
            if bands and bands[-1][1] == y - 1:
                bands[-1][1] = y
            else:
                bands.append([y, y])
    return '%d: %s' % (len(bands), ' '.join('%d-%d' % (a, b) for a, b in bands))


if __name__ == '__main__':
    print(main(sys.argv[1], sys.argv[2]))
