#!/usr/bin/python3
"""Golden images of a pulse list ("DzPL" body) and a hop list, packed with struct.

Pulse list: signal id 7, time base 48000, mean 12.5, last value 800, three entries
(100 samples, 800.0, position 0, rising), (500, 820.0, 100, falling, gap-corrected),
(400, 820.0, 600, filler, rising); tail state 1, associated list id 5, average 813.3333,
reverse factor -1.
Hop list: signal id 3, time base 1000, mean 2.5, last value 3, hops (1.0, 0, 100), (3.0, 100, 300).
"""
import struct

entries = [(100, 800.0, 0, 0, 1, 0), (500, 820.0, 100, 0, 0, 1), (400, 820.0, 600, 1, 1, 0)]
body = struct.pack("<iffnI".replace("n", "f"), 7, 48000.0, 12.5, 800.0, len(entries))
for samples, value, pos, filler, rising, gap in entries:
    body += struct.pack("<IfIBBBB", samples, value, pos, filler, rising, gap, 0)
body += struct.pack("<iiff", 1, 5, 2440.0 / 3.0, -1.0)
open("pulse_list.bin", "wb").write(body)

hops = [(1.0, 0, 100), (3.0, 100, 300)]
body = struct.pack("<iffnI".replace("n", "f"), 3, 1000.0, 2.5, 3.0, len(hops))
for value, pos, samples in hops:
    body += struct.pack("<fII", value, pos, samples)
open("hop_list.bin", "wb").write(body)
