#!/usr/bin/python3
"""Reads back what the test run archived, independently of the program: per test the serial, the
type, the verdict, the single values and the end spectra with their limit curves.
    read_archive.py FILE...
The chunk walk and the single values are those of the archive reader of the archive library's
tests (Src/archive/testdata/archive_tool.py); the end spectra's curve records ("GtMC": content word,
unit fields, then per curve the name, two unit records, the data section and the extended curve's
trailer) are read here.
Prints one JSON list of tests per file.
"""
import json
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "archive", "testdata"))
import archive_tool as tool  # noqa: E402


def unit_record(r):
    """A measuring-unit record: version, counted text, index, exponent, power, logref, flags."""
    if r.u8() != 2:
        raise tool.Bad("unit record version")
    text = r.take(r.u8()).decode("cp1252")
    r.take(4 + 2 + 2 + 4 + 4)
    return text


def curve_record(r, version):
    """A sampled curve: name, X and Y unit, the data section (raw floats or 8-bit) and, from curve
    file version 2 on, the extended curve's date and valid range."""
    name = r.take(40).split(b"\0", 1)[0].decode("utf-8")
    xunit, yunit = unit_record(r), unit_record(r)
    mode, payload = struct.unpack("<iI", r.take(8))
    r.take(4)
    xmin, xmax, low, high = struct.unpack("<4f", r.take(16))
    raw = r.take(payload)
    if mode == 0:
        values = list(struct.unpack("<%df" % (payload // 4), raw))
    else:
        values = [(high - low) * 0.003921569 * b + low for b in raw]
    if version >= 2:
        r.take(12)
    return {"name": name, "xunit": xunit, "yunit": yunit, "xmin": xmin, "xmax": xmax, "values": values}


def end_spectrum(data, pos, length, sub):
    """One "GtMC" chunk: its labels, units and the measured and limit curves."""
    own_end = pos + sub if sub else pos + length
    r = tool.Reader(data, pos + 16, own_end)
    if data[r.pos] == 0:
        r.u8()
        r.u32()
    names = tool.labels(r, 5)
    word = r.u32()
    content, version = word & 0xFF, word >> 8
    r.take(20)
    spectrum = {"key": tool.joined(names)}
    for bit, what in ((1, "curve"), (2, "limit")):
        if content & bit:
            spectrum[what] = curve_record(r, version)
    return spectrum


def spectra(data, start, end, out):
    pos = start
    while pos < end:
        length, sub, _, typ = tool.header(data, pos, end)
        if typ == b"GtMC":
            out.append(end_spectrum(data, pos, length, sub))
        if sub:
            spectra(data, pos + sub, pos + length, out)
        pos += length


def read(path):
    data = open(path, "rb").read()
    lines = tool.check(path)
    tests = []
    for line in lines:
        key, _, value = line.partition("=")
        if line.startswith("test@"):
            tests.append({"at": int(line[5:]), "values": []})
        elif key in ("typename", "serial20", "verdict"):
            tests[-1][{"serial20": "serial"}.get(key, key)] = int(value) if key == "verdict" else value
        elif key.startswith("ezkw.") and key.count(".") == 1 and key[5:].isdigit():
            f = value.split("|")
            tests[-1]["values"].append({"key": "|".join(f[:6]), "value": float(f[7]), "limit": float(f[8]),
                                        "position": float(f[9]), "unit": f[11]})
    for test in tests:
        length, sub, _, _ = tool.header(data, test["at"], len(data))
        test["spectra"] = []
        if sub:
            spectra(data, test["at"] + sub, test["at"] + length, test["spectra"])
    return tests


def main(paths):
    print(json.dumps({os.path.basename(p): read(p) for p in paths}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
