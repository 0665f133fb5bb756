#!/usr/bin/env python3
"""Writes a synthetic FX2 loader in Intel HEX of the loader's geometry: 364 data records of 12 or
13 bytes, 4575 data bytes between RAM addresses 0x0000 and 0x1252 (one byte left out after each
of the first 116 records), then the end-of-file record. The bytes are a pattern, not 8051 code."""
import sys

lines = []
address = 0
total = 0
for i in range(364):
    count = 13 if i < 207 else 12
    data = bytes((address + k * 7) & 0xFF for k in range(count))
    record = bytes([count, address >> 8, address & 0xFF, 0]) + data
    lines.append(':' + (record + bytes([(-sum(record)) & 0xFF])).hex().upper())
    total += count
    address += count + (1 if i < 116 else 0)
assert total == 4575 and address == 0x1253
lines.append(':00000001FF')
with open(sys.argv[1], 'w') as f:
    f.write('\n'.join(lines) + '\n')
