#!/usr/bin/env python3
"""What a fast export of measurements must hold, from the archive tool's catalogue.

  export_reference.py OUT ARCHIVE:SERIAL ...   writes the main chunks of those measurements, in
                                               that order, as they stand in their archives
  export_reference.py serials FILE             the serial numbers the catalogue lists, one a line
  export_reference.py deleted FILE             the positions of deleted tests, one a line
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "archive", "testdata"))
import archive_tool as at  # noqa: E402


def entries(path):
    out = []
    for line in at.catalogue(path):
        if line.startswith("entry@"):
            pos, _typ, _base, serial = line[len("entry@"):].split("|")[:4]
            out.append((int(pos), serial))
    return out


def main():
    if sys.argv[1] == "serials":
        print("\n".join(s for _, s in entries(sys.argv[2])))
        return
    if sys.argv[1] == "deleted":
        print("\n".join(l[len("deleted@"):] for l in at.catalogue(sys.argv[2]) if l.startswith("deleted@")))
        return
    out = b""
    for item in sys.argv[2:]:
        path, serial = item.rsplit(":", 1)
        data = open(path, "rb").read()
        pos = [p for p, s in entries(path) if s == serial][0]
        length = struct.unpack_from("<I", data, pos)[0]
        out += data[pos:pos + length]
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
