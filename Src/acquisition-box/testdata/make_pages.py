#!/usr/bin/env python3
"""Writes pages/: Intel HEX files of a module controller's firmware and, for each, the page
image the page builder must give: the file's data bytes packed back to back in address order
into pages of the family's page size, a zero page after a full last one, and per page the
checksum byte that makes the page's byte sum 0 modulo 256 (numpy). cases.txt lists
"name family expected" with expected "refused" or the page count; name.pages holds one line per
page: the checksum byte as a signed number, then the page's bytes in hexadecimal."""

import os
import random

import numpy as np

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
GEOMETRY = {0: (0x8000, 0x7000, 64), 1: (0x20000, 0x1E000, 128), 2: (0x20000, 0x1E000, 128)}


def hex_line(kind, address, data):
    body = bytes([len(data), (address >> 8) & 0xFF, address & 0xFF, kind]) + bytes(data)
    return ":" + body.hex().upper() + "%02X" % ((-sum(body)) & 0xFF)


def hex_text(records):
    """records: (absolute address, bytes); extended segment records above 64 KiB."""
    lines = []
    for address, data in records:
        segment = (address >> 4) & 0xF000
        lines.append(hex_line(2, 0, [segment >> 8, segment & 0xFF]))
        lines.append(hex_line(0, address - (segment << 4), data))
    lines.append(":00000001FF")
    return "\n".join(lines) + "\n"


def pages_of(records, family):
    size = GEOMETRY[family][2]
    stream = np.concatenate([np.frombuffer(bytes(d), dtype=np.uint8) for _, d in sorted(records)])
    count = len(stream) // size + 1
    image = np.zeros(count * size, dtype=np.uint8)
    image[: len(stream)] = stream
    image = image.reshape(count, size)
    sums = image.astype(np.int64).sum(axis=1) % 256
    checks = (-sums) % 256
    assert ((sums + checks) % 256 == 0).all()
    return [(int(c) - 256 if c > 127 else int(c), row) for c, row in zip(checks, image)]


def data(rng, n):
    return [rng.randrange(256) for _ in range(n)]


def main():
    os.makedirs(HERE, exist_ok=True)
    rng = random.Random(91)
    cases = []

    def case(name, family, records, refused=False, text=None):
        with open(os.path.join(HERE, name + ".hex"), "w", newline="\n") as f:
            f.write(text if text is not None else hex_text(records))
        if refused:
            cases.append("%s %d refused" % (name, family))
            return
        pages = pages_of(records, family)
        cases.append("%s %d %d" % (name, family, len(pages)))
        with open(os.path.join(HERE, name + ".pages"), "w", newline="\n") as f:
            for check, row in pages:
                f.write("%d %s\n" % (check, bytes(row).hex()))

    case("full-pages", 0, [(0x100 + 16 * i, data(rng, 16)) for i in range(8)])
    case("split", 0, [(0x0, data(rng, 100))])
    case("below-boot", 0, [(0x6FE0, data(rng, 16)), (0x7000, data(rng, 16))])
    case("into-boot", 0, [(0x6FF0, data(rng, 16)), (0x7000, data(rng, 16))], refused=True)
    case("boot-only", 0, [(0x7000, data(rng, 16)), (0x7010, data(rng, 16))])
    case("flash-end", 0, [(0x7FF0, data(rng, 16))], refused=True)
    case("before-end", 0, [(0x7FEF, data(rng, 16))])
    # A long record after a few bytes runs over more than the rest of a page and one page.
    case("long-record", 0, [(0x0, data(rng, 10)), (0x100, data(rng, 255)), (0x400, data(rng, 3))])
    # Gaps between records leave no gaps in the pages; above 64 KiB through segments.
    big = []
    address = 0
    while address < 0x1C000:
        length = rng.randrange(1, 256)
        big.append((address, data(rng, length)))
        address += length + rng.choice([0, 0, 0, 7, 300, 5000])
    case("family-1", 1, big)
    case("family-2", 2, big[:40])
    case("family-1-end", 1, [(0x1FFF0, data(rng, 16))], refused=True)
    # Overlapping records holding more bytes than the flash.
    case("overfull", 0, [(i, data(rng, 255)) for i in range(0, 200)], refused=True)
    case("no-data", 0, [], refused=True)
    case("not-hex", 0, [], refused=True, text=":10000000ZZ\n")
    case("no-end", 0, [], refused=True, text=hex_line(0, 0, [1, 2, 3]) + "\n")
    with open(os.path.join(HERE, "cases.txt"), "w", newline="\n") as f:
        f.write("\n".join(cases) + "\n")


if __name__ == "__main__":
    main()
