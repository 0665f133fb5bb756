#!/usr/bin/env python3
"""Placeable Windows metafiles for the tests, written with struct from the format's record
layout (little-endian words; a record is its size in words, its function and its parameters).

  make_wmf.py OUT rect RIGHT BOTTOM     window (0, 0)-(RIGHT, BOTTOM): a red left half, a blue
                                        bottom-right quarter, no outlines
  make_wmf.py OUT grid COLUMNS ROWS     COLUMNS x ROWS cells of 10 x 10 units, each filled by
                                        its own brush (red, green or blue by (column + row) % 3)
                                        and deleted again: 4 records a cell
  make_wmf.py DIR corpus                a few small files of other record kinds, for fuzzing
"""

import os
import struct
import sys

RED, GREEN, BLUE = 0x0000FF, 0x00FF00, 0xFF0000  # colour references 0x00BBGGRR


def record(function, fmt='', *values):
    body = struct.pack('<' + fmt, *values) if fmt else b''
    assert len(body) % 2 == 0
    return struct.pack('<IH', 3 + len(body) // 2, function) + body


def placeable(left, top, right, bottom, inch=1440):
    head = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, left, top, right, bottom, inch, 0)
    check = 0
    for (word,) in struct.iter_unpack('<H', head):
        check ^= word
    return head + struct.pack('<H', check)


def metafile(records, objects):
    records = list(records) + [record(0x0000)]
    body = b''.join(records)
    largest = max(struct.unpack_from('<I', r)[0] for r in records)
    return struct.pack('<HHHIHIH', 1, 9, 0x0300, (18 + len(body)) // 2, objects, largest, 0) + body


def window(right, bottom):
    return [record(0x020B, 'hh', 0, 0), record(0x020C, 'hh', bottom, right)]


def null_pen():
    return [record(0x02FA, 'HhhI', 5, 0, 0, 0), record(0x012D, 'H', 0)]


def brush(colour):
    return record(0x02FC, 'HIH', 0, colour, 0)


def rectangle(left, top, right, bottom):
    return record(0x041B, 'hhhh', bottom, right, top, left)


def rect_file(right, bottom):
    records = window(right, bottom) + null_pen()
    records += [brush(RED), record(0x012D, 'H', 1), rectangle(0, 0, right // 2, bottom)]
    records += [brush(BLUE), record(0x012D, 'H', 2), rectangle(right // 2, bottom // 2, right, bottom)]
    return placeable(0, 0, right, bottom) + metafile(records, 3)


def grid_file(columns, rows):
    right, bottom = columns * 10, rows * 10
    records = window(right, bottom) + null_pen()
    colours = (RED, GREEN, BLUE)
    for row in range(rows):
        for column in range(columns):
            x, y = column * 10, row * 10
            records += [brush(colours[(column + row) % 3]), record(0x012D, 'H', 1),
                        rectangle(x, y, x + 10, y + 10), record(0x01F0, 'H', 1)]
    return placeable(0, 0, right, bottom) + metafile(records, 2)


def corpus(folder):
    os.makedirs(folder, exist_ok=True)
    pen = [record(0x02FA, 'HhhI', 0, 3, 0, GREEN), record(0x012D, 'H', 0)]
    files = {
        'rect.wmf': rect_file(200, 100),
        'grid.wmf': grid_file(4, 3),
        'polygon.wmf': placeable(0, 0, 100, 100) + metafile(
            window(100, 100) + pen + [record(0x0324, 'Hhhhhhh', 3, 10, 10, 90, 10, 50, 90)], 1),
        'polyline.wmf': placeable(0, 0, 100, 100) + metafile(
            window(100, 100) + pen + [record(0x0325, 'Hhhhh', 2, 0, 0, 100, 100),
                                      record(0x0214, 'hh', 50, 0), record(0x0213, 'hh', 50, 100)], 1),
        'polypolygon.wmf': placeable(0, 0, 100, 100) + metafile(
            window(100, 100) + pen + [record(0x0538, 'HHHhhhhhhhhhhhh', 2, 3, 3,
                                             0, 0, 40, 0, 20, 40, 60, 60, 100, 60, 80, 100)], 1),
        'ellipse.wmf': placeable(0, 0, 100, 50) + metafile(
            window(100, 50) + pen + [brush(BLUE), record(0x012D, 'H', 1),
                                     record(0x0418, 'hhhh', 50, 100, 0, 0)], 2),
        'text.wmf': placeable(0, 0, 400, 100) + metafile(
            window(400, 100) + [record(0x0521, 'H4shh', 4, b'Test', 20, 10)], 0),
        'y-up.wmf': placeable(0, 0, 100, 100) + metafile(
            [record(0x020B, 'hh', 100, 0), record(0x020C, 'hh', -100, 100)] + null_pen() +
            [brush(RED), record(0x012D, 'H', 1), rectangle(0, 0, 50, 50)], 2),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


def main(argv):
    out, kind = argv[1], argv[2]
    if kind == 'corpus':
        corpus(out)
        return
    makers = {'rect': rect_file, 'grid': grid_file}
    with open(out, 'wb') as f:
        f.write(makers[kind](int(argv[3]), int(argv[4])))


if __name__ == '__main__':
    main(sys.argv)
