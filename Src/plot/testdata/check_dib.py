#!/usr/bin/env python3
"""Reads an 8-bit BMP with struct and prints its header fields, the first palette entries and
the pixel indices of the bottom row, one item a line."""
import struct
import sys

data = open(sys.argv[1], 'rb').read()
kind, size, _, _, offset = struct.unpack_from('<2sIHHI', data, 0)
hsize, width, height, planes, bits, comp, isize, _, _, used, important = struct.unpack_from('<IiiHHIIiiII', data, 14)
stride = (width * bits + 31) // 32 * 4
print(kind.decode(), size, offset, len(data))
print(hsize, width, height, planes, bits, comp, isize, used, important)
print(stride)
for i in (0, 1, 2, 40, 255):
    b, g, r, z = struct.unpack_from('<BBBB', data, 54 + 4 * i)
    print(i, r, g, b, z)
print(' '.join(str(v) for v in data[offset:offset + width]))
