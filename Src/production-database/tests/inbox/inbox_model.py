#!/usr/bin/python3
"""Archives for the collector's inbox, and an independent model of what filing them writes.

  inbox_model.py TOOL write FILE SPEC...   writes an archive with one test per SPEC
  inbox_model.py TOOL expect SPEC...       prints the rows the tests of a written archive give

A SPEC is "serial:verdict[:flags[:type[:bench]]]" with flags of the letters "f" (a faulty
section: the test's information chunk claims a text longer than the chunk, so the test is
listed but does not read), "q" (texts with quotes and 300 characters), "c" (curves: a spectra
store with one spectrum, stored by the module "MCC", and a track store with one track, stored
by "VMC", both of the mode "Drive" and the channel "Mic") and "n" (no report chunk, so no
errors). Every test has the type "G7" and the bench "P1" unless the spec names others, the line
"L1", an information chunk with "Comment" (and "Note" for "q") and, without "n", a report chunk
with the error codes 17 and 23. The n-th test of an archive (from 0) is dated 1767600000 + 60 n.

"expect" prints, per readable test in order, "main|<serial>|<result>" (the verdict as result:
0 -> 2, 1 -> 1, 2 -> 3, 3 -> 4), "info|<serial>|<key>|<value>" for each information item,
"error|<serial>|<nr>|<code>" for each error and, for "c", "module|<serial>|<module>" for each
curve store. Stored texts carry apostrophes as U+2032 and keep at most the 255 characters of
their column.
"""
import importlib.util
import struct
import sys

RESULTS = {0: 2, 1: 1, 2: 3, 3: 4}
TABLES = {"modes": {0: "Drive", 1: "Coast"}, "instruments": {7: "Spektrum"}, "channels": {3: "Mic"},
          "locations": {4: "Gear"}, "parameters": {0: "RMS", 1: "Max"}, "sensors": {2: "S1"},
          "units": {0: "Pa", 1: "m/s\u00b2"}}
REPORT = [(17, 170, (0, 7, 3, 4, 0, 2), (5.0, 7.0, 1200.0, 4.5), "Zu laut", 1),
          (23, 230, (1, 7, 3, 4, 1, -1), (0.5, 0.25, 9.0, 0.0), "Klappern", -1)]


def tool(path):
    spec = importlib.util.spec_from_file_location("archive_tool", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def parse(spec):
    parts = spec.split(":")
    return parts[0], int(parts[1]), parts[2] if len(parts) > 2 else ""


def type_and_bench(spec):
    parts = spec.split(":")
    return (parts[3] if len(parts) > 3 and parts[3] else "G7"), (parts[4] if len(parts) > 4 and parts[4] else "P1")


# (mode, channel, location, instrument, parameter, sensor) of the spectrum and of the track.
SPECTRUM = ("Drive", "Mic", "Gear", "Spektrum", "Max", "")
TRACK = ("Drive", "Mic", "Gear", "Pegel", "RMS", "")
MODULES = ["MCC", "VMC"]


def curves(at):
    """The spectrum and the track, each holding one curve of 8 lines."""
    values = [float(i % 5) for i in range(8)]
    no_units = b"\0" * 20
    spectrum = at.chunk(at.MAGICS_CURVES["MCC"], b"GtMC",
                        b"\0" + struct.pack("<I", 1) + at.label_set(5, *SPECTRUM) + struct.pack("<I", 1 | 2 << 8) +
                        no_units + at.curve_record("Mic", 0.0, 80.0, values))
    spectra = at.chunk(at.MAGICS["MesskurvenStore"], b"GtCS",
                       struct.pack("<II", 1, 1) + at.label_set(5, SPECTRUM[1], SPECTRUM[0], *SPECTRUM[2:]), spectrum)
    orders = struct.pack("<24f", *([0.0] * 24)) + struct.pack("<24i", *([0] * 24)) + struct.pack("<ii", 0, 0)
    # Track flags: no limit curve; behind the curve its valid range and date again.
    track = at.chunk(at.MAGICS_CURVES["VMC"], b"GtVC",
                     b"\0" + struct.pack("<I", 2) + at.label_set(5, *TRACK) + orders + struct.pack("<II", 4, 1 | 2 << 8) +
                     no_units + at.curve_record("Mic", 0.0, 8.0, values) + struct.pack("<fff", 0.0, 8.0, 0.0))
    tracks = at.chunk(at.MAGICS["ValMonStore"], b"GtVS",
                      struct.pack("<II", 1, 0) + at.label_set(3, TRACK[1], TRACK[0], *TRACK[2:]), track)
    return spectra + tracks


def items(serial, flags):
    out = [("Comment", "Test " + serial)]
    if "q" in flags:
        out.append(("Note", "O'Neil \"quoted\" " + "x" * 283))
    return out


def test(at, spec, index):
    serial, verdict, flags = parse(spec)
    typename, bench = type_and_bench(spec)
    info = at.info_chunk(serial, [(k, v, 0) for k, v in items(serial, flags)])
    if "f" in flags:
        # The serial's counted length now claims more than the chunk holds.
        info = info[:16] + b"\xff\xff\x00\x00" + info[20:]
    nested = info + (b"" if "n" in flags else at.rpst_chunk(4, REPORT)) + (curves(at) if "c" in flags else b"")
    block = at.gtr_block(2, "L1", "", 0, 1, serial, 0, [typename, serial, bench, "L1", ""])
    return at.main_chunk(3, typename, serial, bench, verdict, block, TABLES, nested=nested,
                         time=1767600000 + 60 * index)


def write(at, path, specs):
    with open(path, "wb") as f:
        f.write(b"".join(test(at, spec, i) for i, spec in enumerate(specs)))


def rows(specs):
    out = []
    for spec in specs:
        serial, verdict, flags = parse(spec)
        if "f" in flags:
            continue
        out.append("main|%s|%d" % (serial, RESULTS.get(verdict, 0)))
        for key, value in items(serial, flags):
            out.append("info|%s|%s|%s" % (serial, key, value.replace("'", "\u2032")[:255]))
        for nr, record in enumerate([] if "n" in flags else REPORT):
            out.append("error|%s|%d|%d" % (serial, nr, record[0]))
        for module in MODULES if "c" in flags else []:
            out.append("module|%s|%s" % (serial, module))
    return out


def expect(specs):
    for line in rows(specs):
        print(line)


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[2] == "write":
        write(tool(sys.argv[1]), sys.argv[3], sys.argv[4:])
    elif len(sys.argv) >= 3 and sys.argv[2] == "expect":
        expect(sys.argv[3:])
    else:
        print(__doc__)
        sys.exit(2)
