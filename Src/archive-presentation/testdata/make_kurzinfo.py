#!/usr/bin/env python3
"""Writes kurzinfo.mzq for the short-information tests, with the archive library's independent
writer (archive/testdata/archive_tool.py): K-1 with a report chunk holding a short report, K-2
without any report, K-3 with only a report store (no short report).

  make_kurzinfo.py FOLDER
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "archive", "testdata"))
import archive_tool as at  # noqa: E402

SHORT = "Typ-A: K-1 i.O.\r\nL\u00e4rm \u00fcber Grenze"


def measurement(serial, nested, time):
    block = at.gtr_block(2, "Linie", "Basis", 1, 1, serial, 0, ["Typ-A", serial, "Stand-1", "Linie", "Basis"])
    return at.main_chunk(3, "Typ-A", serial, "Stand-1", 1, block, {"modes": {0: "Hochlauf"}},
                         at.info_chunk(serial, [("Schicht", "Nacht", 0)], None) + nested, time=time)


def main():
    folder = sys.argv[1]
    data = (measurement("K-1", at.gtrs_chunk(5, SHORT, "lang", []), 1700000000) +
            measurement("K-2", b"", 1700000060) +
            measurement("K-3", at.rpst_chunk(3, []), 1700000120))
    with open(os.path.join(folder, "kurzinfo.mzq"), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
