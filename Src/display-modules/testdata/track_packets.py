#!/usr/bin/env python3
"""Prints track packets as the measuring station lays them out (counts of floats, ints and text
characters as three bytes, the floats, the little-endian 32-bit ints, the text) with what a reader
must take from them, one per line:

  HEX -                        nothing (fewer than six ints, or a buffer shorter than announced)
  HEX m i c l p s -            the key, no curve index
  HEX m i c l p s index        the key and the low 16 bits of the seventh int"""
import random
import struct

rng = random.Random(48125)
for ints in range(0, 11):
    for floats, text in ((0, 0), (2, 3)):
        values = [rng.randint(-2**31, 2**31 - 1) for _ in range(ints)]
        if ints >= 2 and floats == 0:
            values[1] = 0 if ints % 3 == 0 else values[1]  # some test-step changes
        record = struct.pack('<BBB', floats, ints, text) + struct.pack('<%df' % floats, *([1.5] * floats))
        record += struct.pack('<%di' % ints, *values) + b'\0\0' * text
        cut = ints == 10 and floats == 2
        if cut:
            record = record[:-5]  # the last int and the text are missing
        if ints < 6 or cut:
            expected = '-'
        else:
            expected = ' '.join(str(v) for v in values[:6]) + ' ' + (str(values[6] & 0xFFFF) if ints > 6 else '-')
        print(record.hex(), expected)
