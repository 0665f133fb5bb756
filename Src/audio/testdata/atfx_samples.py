#!/usr/bin/python3
"""Reads the samples of a WAV recording through the ATFX file that describes it, and compares
them with the samples read from the WAV file itself.

Each component column of the ATFX file is read from its component file (named relative to the
ATFX file) at "inioffset" + row * "blocksize" + "valoffsets", in its "datatype", and scaled by
its generation parameters as (p1 + p2 * raw) * p3. The WAV file is read independently: with
the wave module where it knows the format (PCM), else by its chunks with struct. A column
NAME=INDEX:P3 on the command line must match channel INDEX of the WAV file scaled by the
factor of its sample format (2^-15, +2^-31, 1.0 for floats) and P3, exactly in float64; every
column of the file must be named, and every named column be present. Writes the values of all
columns in column order as little-endian float64 to OUT. Prints "column NAME ok ROWS" lines and
"ok", or "FAULT ..." lines with exit code 1.
    atfx_samples.py ATFX OUT NAME=INDEX:P3 ...
"""
import os
import struct
import sys
import wave
import xml.etree.ElementTree as ET

import numpy as np

NS = "{http://www.asam.net}"
TYPES = {"A_INT16": "<i2", "A_INT32": "<i4", "A_FLOAT32": "<f4", "A_FLOAT64": "<f8"}


def wav_samples(path):
    """(samples as frames x channels, format tag, bits) read without the ATFX file."""
    with open(path, "rb") as f:
        data = f.read()
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        cid, size = struct.unpack_from("<4sI", data, pos)
        if cid == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, pos + 8)
            if fmt[0] == 0xFFFE:
                fmt = (struct.unpack_from("<H", data, pos + 8 + 24)[0],) + fmt[1:]
        elif cid == b"data":
            body = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size % 2)
    tag, channels, _, _, _, bits = fmt
    if tag == 1:
        try:
            with wave.open(path, "rb") as w:
                raw = w.readframes(w.getnframes())
        except wave.Error:
            raw = body
    else:
        raw = body
    kind = {(1, 16): "<i2", (1, 32): "<i4", (3, 32): "<f4"}[(tag, bits)]
    samples = np.frombuffer(raw, dtype=kind)
    return samples.reshape(-1, channels), tag, bits


def fail(faults):
    for f in faults:
        print("FAULT " + f)
    sys.exit(1)


def main(atfx, out, wanted):
    sys.stdout.reconfigure(encoding="utf-8")
    folder = os.path.dirname(atfx)
    root = ET.parse(atfx).getroot()
    files = {c.findtext(NS + "identifier"): c.findtext(NS + "filename") for c in root.iter(NS + "component")
             if c.find(NS + "filename") is not None}
    faults, written, seen = [], [], set()
    for lc in root.find(NS + "instance_data").findall(NS + "lc"):
        component = lc.find(NS + "values/" + NS + "component")
        if component is None:
            continue
        name = lc.findtext(NS + "iname")
        file_name = files[component.findtext(NS + "identifier")]
        if not file_name.endswith(".wav"):
            continue
        seen.add(name)
        length = int(component.findtext(NS + "length"))
        start = int(component.findtext(NS + "inioffset"))
        block = int(component.findtext(NS + "blocksize"))
        offset = int(component.findtext(NS + "valoffsets"))
        kind = np.dtype(TYPES[component.findtext(NS + "datatype")])
        with open(os.path.join(folder, file_name), "rb") as f:
            data = f.read()
        raw = np.ndarray(shape=(length,), dtype=kind, buffer=data, offset=start + offset, strides=(block,))
        p1, p2, p3 = (float(t) for t in lc.findtext(NS + "generation_parameters").split())
        values = (p1 + p2 * raw.astype(np.float64)) * p3
        written.append(values)
        if name not in wanted:
            faults.append("column %s not named" % name)
            continue
        index, expected_p3 = wanted[name]
        samples, tag, bits = wav_samples(os.path.join(folder, file_name))
        factor = {(1, 16): 2.0 ** -15, (1, 32): 2.0 ** -31, (3, 32): 1.0}[(tag, bits)]
        expected = samples[:, index].astype(np.float64) * factor * expected_p3
        if p3 != expected_p3:
            faults.append("column %s: p3 %r, not %r" % (name, p3, expected_p3))
        if len(values) != len(expected) or not np.array_equal(values, expected):
            bad = next((i for i in range(min(len(values), len(expected))) if values[i] != expected[i]), None)
            faults.append("column %s: %d rows against %d, first difference at %s" %
                          (name, len(values), len(expected), bad))
        else:
            print("column %s ok %d" % (name, len(values)))
    for name in wanted:
        if name not in seen:
            faults.append("column %s missing" % name)
    if faults:
        fail(faults)
    (np.concatenate(written) if written else np.zeros(0)).astype("<f8").tofile(out)
    print("ok")


def parse(arguments):
    wanted = {}
    for a in arguments:
        name, rest = a.rsplit("=", 1)
        index, p3 = rest.split(":")
        wanted[name] = (int(index), float(p3))
    return wanted


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], parse(sys.argv[3:]))
