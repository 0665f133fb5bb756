#!/usr/bin/env python3
"""Writes avr/: an Intel HEX file of a module controller's firmware and the register writes its
transfer through the boot loader must make at the module, in order: start (0xBE 0x72), the boot
sector to 0xB8 and 0xB2, page mode on (0xB3 1), per page its index and the last index (0xB4),
22 packets of a packet index and 6 bytes (0xB5; the last packet's places beyond the page keep
the previous packet's bytes) and the page checksum (0xB6), page mode off (0xB3 0) and "boot"
(0xB7). writes.txt holds one write a line: the register and its bytes in hexadecimal."""

import os
import random

from make_pages import hex_text, pages_of

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "avr")
SECTOR = 2


def writes_of(pages):
    count = len(pages)
    writes = [(0xBE, [0x72]), (0xB8, [SECTOR]), (0xB2, [SECTOR]), (0xB3, [1])]
    for i, (check, row) in enumerate(pages):
        writes.append((0xB4, [i >> 8, i & 0xFF, (count - 1) >> 8, (count - 1) & 0xFF]))
        packet = [0] * 6
        for j in range((len(row) + 5) // 6):
            part = [int(b) for b in row[6 * j: 6 * j + 6]]
            packet[: len(part)] = part
            writes.append((0xB5, [j] + packet))
        writes.append((0xB6, [check & 0xFF]))
    writes.append((0xB3, [0]))
    writes.append((0xB7, list(b"boot")))
    return writes


def main():
    os.makedirs(HERE, exist_ok=True)
    rng = random.Random(114)
    records = [(0x0, [rng.randrange(256) for _ in range(200)]), (0x400, [rng.randrange(256) for _ in range(100)])]
    with open(os.path.join(HERE, "firmware.hex"), "w", newline="\n") as f:
        f.write(hex_text(records))
    pages = pages_of(records, 1)
    with open(os.path.join(HERE, "writes.txt"), "w", newline="\n") as f:
        for reg, values in writes_of(pages):
            f.write("%02x %s\n" % (reg, bytes(values).hex()))


if __name__ == "__main__":
    main()
