#!/usr/bin/env python3
"""Reference rows for the value encodings of the data objects and the multiplexed integer, from
Python's struct and codecs: the C++ test writes each value through the objects and compares the
image bytes, then reads them back. Writes values.rows."""

import struct


def signed_rows():
    rows = []
    for length, fmt in ((1, "<b"), (2, "<h"), (4, "<i")):
        for value in (0, 1, -1, -2, 127, -128, 4660, -200, 300, 70000, -70000, 2**31 - 1, -2**31):
            lo, hi = -(1 << (8 * length - 1)), (1 << (8 * length - 1)) - 1
            if lo <= value <= hi:
                data = struct.pack(fmt, value)
            else:
                # Too wide for the area: the low bytes, the sign bit of the last one forced.
                data = bytearray((value & ((1 << (8 * length)) - 1)).to_bytes(length, "little"))
                if value < 0:
                    data[-1] |= 0x80
                data = bytes(data)
            back = struct.unpack(fmt, data)[0]
            rows.append("signed %d %d %s %d" % (length, value, data.hex(), back))
    return rows


def float_rows():
    rows = []
    for factor, value in ((1.0, 0), (1.0, -3), (10.0, 12), (10.0, 3), (0.5, 7), (2.5, -4), (1.0, 16777217)):
        data = struct.pack("<f", struct.unpack("<f", struct.pack("<f", value))[0] * factor)
        stored = struct.unpack("<f", data)[0]
        back = int(struct.unpack("<f", struct.pack("<f", stored / factor))[0])
        rows.append("float %r %d %s %d" % (factor, value, data.hex(), back))
    # Read only: the image holds a number, the object reads it divided and truncated.
    for factor, number in ((10.0, 125.7), (10.0, -125.7), (1.0, 2.9e9), (1.0, -2.9e9)):
        data = struct.pack("<f", number)
        q = struct.unpack("<f", struct.pack("<f", struct.unpack("<f", data)[0] / factor))[0]
        back = max(min(int(q), 2**31 - 1), -2**31)
        rows.append("floatread %r %s %d" % (factor, data.hex(), back))
    return rows


def string_rows():
    rows = []
    for length, text in ((8, "AB"), (8, "ABCDEFGHIJ"), (8, "A"), (4, "Grüße"), (3, "€uro"), (1, "")):
        data = text.encode("cp1252")[:length].ljust(length, b"\0")
        back = data.split(b"\0")[0].decode("cp1252")
        rows.append("string %d %s %s %s" % (length, text.encode("utf-8").hex() or "-", data.hex(),
                                             back.encode("utf-8").hex() or "-"))
    return rows


def mux_rows():
    rows = []
    cases = ((123456, 10, 1000, 3, 2), (0xABC123, 16, 4096, 3, 2), (-1234, 10, 100, 2, 2), (4660, 16, 256, 2, 2))
    for value, mbase, sbase, modules, steps in cases:
        digits = []
        for s in range(steps):
            q = int(value / sbase ** s)  # truncation toward zero
            for _ in range(modules):
                r = abs(q) % mbase * (1 if q >= 0 else -1)
                digits.append(r)
                q = int(q / mbase)
        rows.append("mux %d %d %d %d %d %s" % (value, mbase, sbase, modules, steps, " ".join(map(str, digits))))
    return rows


if __name__ == "__main__":
    with open("values.rows", "w", newline="\n") as f:
        f.write("\n".join(signed_rows() + float_rows() + string_rows() + mux_rows()) + "\n")
