#!/usr/bin/python3
"""Independent checks of the scope's printing and exports.

layout W H PRINTING PANES TWOCOLUMNS FONTSIZE TOP: margins, unit and pane rectangles.
png FILE: width and height of a PNG file.   svg FILE: the root element of an SVG file.
table FILE: rows of the two-vector table against numpy interpolation.
item FILE: the sections and the matrix of a single array item exported with flags 6.
ink FILE L T R B ...: per rectangle, the first and last column holding a pixel darker than the
picture's corner (a text's dark ink on a light ground), or "none".
"""
import html.parser
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

import numpy as np


def layout(w, h, printing, n, two, size, top):
    l, t, r, b = 0, 0, w, h
    portrait = w < h
    if printing:
        b -= 100
        if portrait:
            l, t, r = l + 200, t + 100, r - 50
        else:
            l, t, r = l + 100, t + 200, r - 100
    base = ((b - t) if portrait else (r - l)) // 100
    unit = base + int(np.float32(base) * (np.float32(size) * np.float32(0.01) + np.float32(0.2)))
    print(l, t, r, b, unit)
    many = n >= 4
    height = b - top
    if portrait or not many:
        slot = height // n
        d = unit // 2 if many else unit
        for i in range(n):
            print(l, top + i * slot, r, top + i * slot + slot - d, int(many and i < n - 1))
    elif two:
        rows = (n + 1) // 2
        slot = height // rows
        lr = r - (r - l) // 2
        for i in range(n):
            row, x = (i, l) if i < rows else (i - rows, lr + 1)
            print(x, top + row * slot, x + lr - l, top + row * slot + slot - unit, 0)
    else:
        slot = height // n
        for i in range(n):
            print(l, top + i * slot, r, top + i * slot + slot - unit // 2, int(i < n - 1))


class Table(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows, self.row, self.cell, self.texts = [], None, None, []

    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.row = []
        elif tag == 'td':
            self.cell = dict(attrs).get('x:num')
            self.texts = []
        elif tag in ('h1', 'h2', 'h3'):
            self.texts = []

    def handle_endtag(self, tag):
        if tag == 'td' and self.row is not None:
            self.row.append(self.cell if self.cell is not None else ''.join(self.texts))
        elif tag == 'tr' and self.row is not None:
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        self.texts.append(data)


def parse(path):
    data = open(path, 'rb').read()
    text = data.decode('utf-16') if data[:2] in (b'\xff\xfe', b'\xfe\xff') else data.decode('utf-8-sig')
    t = Table()
    t.feed(text)
    return t, text


def table(path):
    t, _ = parse(path)
    names, units, rows = t.rows[0], t.rows[1], t.rows[2:]
    print('|'.join(names[1:]))
    x1 = np.arange(18) * 0.5
    y1 = x1 ** 2
    x2 = 5 + np.arange(30) * 0.5
    y2 = np.float32(10) * np.sin(x2.astype(np.float32))
    bad = 0
    xs = [float(r[0]) for r in rows]
    expected_x = [np.float32(k * 0.5) for k in range(40)]
    if not np.allclose(xs, expected_x):
        bad += 1
    for r in rows:
        x = float(r[0])
        for (lo, hi, xp, fp), cell in zip(((0, 9, x1, y1), (5, 20, x2, y2)), r[1:3]):
            if x < lo or x >= hi:
                bad += cell.strip() != ''
            else:
                bad += abs(float(cell) - np.interp(x, xp, fp)) > 1e-4 * max(1, abs(np.interp(x, xp, fp)))
    print(len(rows), bad)


def item(path):
    t, text = parse(path)
    print(all(s in text for s in ('Value ranges', '<h3>Clavis</h3>', 'Curve data', 'Item-Id: 77')))
    rows = t.rows
    # The matrix: the column positions row after the unit row, then one row per row position.
    start = next(i for i, r in enumerate(rows) if r and r[0] == '' and len(r) == 5)
    cols = [float(v) for v in rows[start][1:]]
    matrix = [[float(v) for v in r] for r in rows[start + 1:start + 4]]
    expected = [[10 * j + k for k in range(4)] for j in range(3)]
    print(np.allclose(cols, [0, 0.5, 1, 1.5]), np.allclose([m[0] for m in matrix], [100, 200, 300]),
          np.allclose([m[1:] for m in matrix], expected))


def read_png(path):
    """8-bit grey, RGB or RGBA, not interlaced: rows of grey levels."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    at, idat = 8, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and interlace == 0 and colour in (0, 2, 6)
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    bpp = {0: 1, 2: 3, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        f, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                cur[i] = (cur[i] + a) & 255
            elif f == 2:
                cur[i] = (cur[i] + b) & 255
            elif f == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([sum(cur[x * bpp:x * bpp + min(bpp, 3)]) // min(bpp, 3) for x in range(w)])
        prev = cur
    return rows


def ink(path, rects):
    rows = read_png(path)
    ground = rows[0][0]
    for l, t, r, b in rects:
        cols = [x for y in range(max(t, 0), min(b, len(rows))) for x in range(max(l, 0), min(r, len(rows[0])))
                if rows[y][x] < ground - 100]
        print(f'{min(cols)} {max(cols)}' if cols else 'none')


def main():
    mode = sys.argv[1]
    if mode == 'layout':
        layout(*[int(a) for a in sys.argv[2:9]])
    elif mode == 'png':
        with open(sys.argv[2], 'rb') as f:
            head = f.read(24)
        print(*struct.unpack('>II', head[16:24]))
    elif mode == 'svg':
        print(ET.parse(sys.argv[2]).getroot().tag.split('}')[-1])
    elif mode == 'table':
        table(sys.argv[2])
    elif mode == 'item':
        item(sys.argv[2])
    elif mode == 'ink':
        n = [int(a) for a in sys.argv[3:]]
        ink(sys.argv[2], [n[i:i + 4] for i in range(0, len(n), 4)])


main()
