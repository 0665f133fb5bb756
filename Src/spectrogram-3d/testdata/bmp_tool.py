"""BMP files for the bitmap tests, read and written with struct alone.

  python3 bmp_tool.py write PATH BITS WIDTH HEIGHT
      writes a bottom-up BMP of that bit count (1, 4, 8, 16, 24 or 32) with a pattern and prints
      one line per row, top row first, of the pixels' colours as RRGGBB words.
  python3 bmp_tool.py write-rle PATH BITS WIDTH HEIGHT
      the same for 8 or 4 bits, run-length coded: runs, pixels as they are and row ends.
  python3 bmp_tool.py read PATH
      prints the file header, the info header, the colour table and each padded row in hex.
"""
import struct
import sys


def pattern(bits, x, r):
    """The stored value of pixel x in row r (counted from the bottom) and its colour."""
    if bits <= 8:
        count = 1 << bits
        index = (x * 3 + r * 5) % count
        return index, table_colour(bits, index)
    if bits == 16:
        red, green, blue = (x * 7 + r) % 32, (r * 3 + x) % 32, (31 - x) % 32
        word = red << 10 | green << 5 | blue
        return word, (red * 255 // 31, green * 255 // 31, blue * 255 // 31)
    colour = ((x * 37 + r * 11) % 256, (x * 5 + r * 71) % 256, (255 - x * 13) % 256)
    return colour, colour


def table_colour(bits, index):
    return ((index * 67) % 256, (255 - index * 29) % 256, (index * 13 + 7) % 256)


def write(path, bits, width, height):
    stride = (width * bits + 31) // 32 * 4
    colours = (1 << bits) if bits <= 8 else 0
    rows = []
    lines = []
    for r in range(height):
        row = bytearray(stride)
        line = []
        for x in range(width):
            value, colour = pattern(bits, x, r)
            line.append('%02X%02X%02X' % colour)
            if bits == 1:
                row[x // 8] |= value << (7 - x % 8)
            elif bits == 4:
                row[x // 2] |= value << (4 if x % 2 == 0 else 0)
            elif bits == 8:
                row[x] = value
            elif bits == 16:
                row[2 * x:2 * x + 2] = struct.pack('<H', value)
            elif bits == 24:
                row[3 * x:3 * x + 3] = bytes((value[2], value[1], value[0]))
            else:
                row[4 * x:4 * x + 4] = bytes((value[2], value[1], value[0], 0))
        rows.append(bytes(row))
        lines.append(' '.join(line))
    table = b''.join(struct.pack('<4B', c[2], c[1], c[0], 0)
                     for c in (table_colour(bits, i) for i in range(colours)))
    image = b''.join(rows)
    offset = 14 + 40 + len(table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(image), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(image), 2835, 2835, colours, 0)
    with open(path, 'wb') as out:
        out.write(head + info + table + image)
    for line in reversed(lines):
        print(line)


def rle_row(bits, indices):
    """The codes of one row: runs of two or more equal pixels, other pixels as they are."""
    out = bytearray()
    i = 0
    while i < len(indices):
        run = 1
        while i + run < len(indices) and indices[i + run] == indices[i] and run < 255:
            run += 1
        if run >= 2:
            out += bytes((run, indices[i] if bits == 8 else indices[i] * 17))
            i += run
            continue
        literal = [indices[i]]
        i += 1
        while (i < len(indices) and len(literal) < 255
               and not (i + 1 < len(indices) and indices[i] == indices[i + 1])):
            literal.append(indices[i])
            i += 1
        if len(literal) < 3:
            for value in literal:
                out += bytes((1, value if bits == 8 else value * 17))
            continue
        if bits == 8:
            data = bytes(literal)
        else:
            padded = literal + [0] * (len(literal) % 2)
            data = bytes(padded[k] << 4 | padded[k + 1] for k in range(0, len(padded), 2))
        out += bytes((0, len(literal))) + data + b'\0' * (len(data) % 2)
    return bytes(out)


def write_rle(path, bits, width, height):
    colours = 1 << bits
    codes = bytearray()
    lines = []
    for r in range(height):
        # Runs in the even rows (every third pixel repeats its left neighbour), the odd rows as
        # they are.
        indices = []
        for x in range(width):
            value = pattern(bits, x, r)[0]
            indices.append(indices[-1] if r % 2 == 0 and x % 3 == 2 else value)
        codes += rle_row(bits, indices) + b'\0\0'
        lines.append(' '.join('%02X%02X%02X' % table_colour(bits, i) for i in indices))
    codes += b'\0\1'
    table = b''.join(struct.pack('<4B', c[2], c[1], c[0], 0)
                     for c in (table_colour(bits, i) for i in range(colours)))
    offset = 14 + 40 + len(table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(codes), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 1 if bits == 8 else 2, len(codes), 0, 0,
                       colours, 0)
    with open(path, 'wb') as out:
        out.write(head + info + table + bytes(codes))
    for line in reversed(lines):
        print(line)


def read(path):
    data = open(path, 'rb').read()
    kind, size, reserved1, reserved2, offset = struct.unpack_from('<2sIHHI', data, 0)
    (info_size, width, height, planes, bits, compression, image_size, xres, yres, used,
     important) = struct.unpack_from('<IiiHHIIiiII', data, 14)
    print('file', kind.decode(), size, len(data), reserved1, reserved2, offset)
    print('info', info_size, width, height, planes, bits, compression, image_size, xres, yres, used, important)
    colours = used if used else ((1 << bits) if bits <= 8 else 0)
    table = [struct.unpack_from('<4B', data, 54 + 4 * i) for i in range(colours)]
    print('table', ' '.join('%02X%02X%02X' % (c[2], c[1], c[0]) for c in table))
    stride = (width * bits + 31) // 32 * 4
    for r in range(height):
        print('row', data[offset + r * stride:offset + (r + 1) * stride].hex())


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        write(sys.argv[2], *(int(a) for a in sys.argv[3:6]))
    elif sys.argv[1] == 'write-rle':
        write_rle(sys.argv[2], *(int(a) for a in sys.argv[3:6]))
    else:
        read(sys.argv[2])
