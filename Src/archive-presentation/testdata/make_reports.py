#!/usr/bin/env python3
"""Writes berichte.mzq for the report-text tests with the archive library's independent writer
(archive/testdata/archive_tool.py): B-1 with a report store of two defect entries (texts with
markup characters), B-2 with an empty report store, B-3 with a report chunk holding a short
report (its measurement taken as one of the Qmr73 kind by the tests), B-4 without any report,
B-5 with a short report of a 1 500-character line.

  make_reports.py [--newer SERIALS] FOLDER [SHORT]

SHORT, when given, is B-3's short report instead of the usual one. The measurements of SERIALS
(comma-separated; B-1,B-2 when not given) carry "{SoftwareVersion}" in their information, as
newer measurements, which keep their reports in a report store; the others are older ones.
Prints per measurement "serial main rpst gtrs": the file offsets of its main chunk and of its
report store and report chunk (-1 without).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "archive", "testdata"))
import archive_tool as at  # noqa: E402

SHORT = "Kurz <b>B-3</b> & \"x\"\r\nZeile 2\r\n"
LONG_LINE = "Anfang " + "<&>" * 498 + " Ende"
TABLES = {"modes": {0: "Hochlauf", 1: "Auslauf"}, "channels": {3: "Mic"}, "locations": {4: "Gear"},
          "instruments": {7: "Spektrum"}, "parameters": {0: "RMS"}, "sensors": {2: "S1"}}
# code, definition, ids (mode, channel, location, instrument, parameter, sensor), value, limit,
# learned mean, position, text, unit
DEFECTS = [(17, 170, (0, 3, 4, 7, 0, 2), (5.5, 4.0, 3.0, 1200.0), "Zu laut <script>&", -1),
           (23, 230, (1, 3, 4, 7, 0, 2), (0.25, 0.5, 0.1, 99.0), "Klappern \"a\",b", -1)]


NEWER = {"B-1", "B-2"}


def measurement(serial, nested, time):
    block = at.gtr_block(2, "Linie", "Basis", 1, 1, serial, 0, ["Typ-A", serial, "Stand-1", "Linie", "Basis"])
    items = [("Schicht", "Nacht", 0)] + ([("{SoftwareVersion}", "Sonvara 1.0", 0)] if serial in NEWER else [])
    return at.main_chunk(3, "Typ-A", serial, "Stand-1", 1, block, TABLES,
                         at.info_chunk(serial, items, None) + nested, time=time)


def main():
    args = sys.argv[1:]
    if "--newer" in args:
        at_flag = args.index("--newer")
        NEWER.clear()
        NEWER.update(args[at_flag + 1].split(","))
        del args[at_flag:at_flag + 2]
    folder = args[0]
    short = args[1] if len(args) > 1 else SHORT
    parts = [("B-1", measurement("B-1", at.rpst_chunk(3, DEFECTS), 1700000000)),
             ("B-2", measurement("B-2", at.rpst_chunk(3, []), 1700000060)),
             ("B-3", measurement("B-3", at.gtrs_chunk(5, short, "lang", []), 1700000120)),
             ("B-4", measurement("B-4", b"", 1700000180)),
             ("B-5", measurement("B-5", at.gtrs_chunk(5, LONG_LINE, "lang", []), 1700000240))]
    data = b""
    for serial, part in parts:
        offsets = [len(data)]
        for typ in (b"RpSt", b"GtRS"):
            at_type = part.find(typ, 16)
            offsets.append(len(data) + at_type - 12 if at_type >= 0 else -1)
        print(serial, *offsets)
        data += part
    with open(os.path.join(folder, "berichte.mzq"), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
