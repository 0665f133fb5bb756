"""The bounding box and count of the pixels of each of some colours in a PNG picture.

Usage: colour_box.py PNG R,G,B[;R,G,B...]   prints per colour a line "COUNT X0 Y0 X1 Y1"
(inclusive), or "0" without such a pixel."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform', 'ui', 'tests'))
import png_pixels  # noqa: E402


def main(path, colours):
    wanted = [tuple(int(v) for v in colour.split(',')) for colour in colours.split(';')]
    width, height, channels, rows = png_pixels.read_png(path)
    boxes = {colour: [0, width, height, -1, -1] for colour in wanted}
    for y in range(height):
        row = rows[y]
        for x in range(width):
            i = x * channels
            box = boxes.get(tuple(row[i:i + 3]))
            if box is not None:
                box[0] += 1
                box[1], box[2], box[3], box[4] = min(box[1], x), min(box[2], y), max(box[3], x), max(box[4], y)
    return '\n'.join('%d %d %d %d %d' % tuple(boxes[c]) if boxes[c][0] else '0' for c in wanted)


if __name__ == '__main__':
    print(main(sys.argv[1], sys.argv[2]))
