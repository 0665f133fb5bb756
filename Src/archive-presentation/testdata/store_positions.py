#!/usr/bin/python3
"""Lists where the curve stores of an archive stand, as a reader separate from the library sees
them: one line per spectrum (GtMC), value-monitor curve (GtVC) or spectrogram (GtVs) chunk,
"<test>|<type>@<offset>|<labels>" (labels mode|channel|location|instrument|parameter|sensor),
tests numbered from 0 in file order. Walks the chunks with Cairnel's archive tool."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "archive", "testdata"))
import archive_tool as tool  # noqa: E402


def walk(data, start, end, test, out):
    pos = start
    while pos < end:
        length, sub, magic, typ = tool.header(data, pos, end)
        if typ in (b"GtMC", b"GtVC"):
            lines = []
            (tool.read_mcc if typ == b"GtMC" else tool.read_vmc)(data, pos, length, sub, lines)
            labels = [l.split("=", 1)[1] for l in lines if ".labels=" in l]
            out.append("%d|%s@%d|%s" % (test, typ.decode(), pos, labels[0] if labels else ""))
        elif typ == b"GtVs":
            lines = []
            tool.read_vms(data, pos, length, sub, lines)
            names = [l.split("=", 1)[1] for l in lines if l.startswith("vms.names=")][0].split("|")
            # Stored as mode, channel, instrument, location, parameter, sensor.
            mode, channel, instrument, location, parameter, sensor = names
            out.append("%d|GtVs@%d|%s" % (test, pos, "|".join([mode, channel, location, instrument, parameter,
                                                               sensor])))
        if sub:
            walk(data, pos + sub, pos + length, test, out)
        pos += length


def main():
    data = open(sys.argv[1], "rb").read()
    out = []
    pos = test = 0
    while pos < len(data):
        length, sub, magic, typ = tool.header(data, pos, len(data))
        if sub:
            walk(data, pos + sub, pos + length, test, out)
        pos += length
        test += 1
    print("\n".join(out))


if __name__ == "__main__":
    main()
