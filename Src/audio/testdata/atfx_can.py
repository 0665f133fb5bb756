#!/usr/bin/python3
"""CAN frame files for the ATFX export, written and read back with struct.

"write FILE" writes the frames of two buses (bus indices 2 and 0, in that order) as the frame
file lays them out: per bus the frame times (float64), the identifiers (int32), the payload
lengths (int32) and the payload bytes, little-endian, after a 16-byte head of zeros; it prints
one line per bus: "block BUS FRAMES TIMEOFFSET IDOFFSET LENGTHOFFSET PAYLOADSIZE PAYLOADOFFSET".
"check ATFX" reads each CAN measurement ("...-CANn") of the ATFX file through its four columns
(component file, "inioffset", "blocksize", "length", "datatype") and compares with the frames
of bus n - 1. Prints "bus N frames K ok" lines and "ok", or "FAULT ..." with exit code 1.
"frames" prints the frames of every bus in that order, one line each: "frame BUS TIME ID
PAYLOAD", the time with 17 digits, the payload in hexadecimal ("-" when empty).
    atfx_can.py write FILE | check ATFX | frames
"""
import os
import struct
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.asam.net}"
BUSES = [2, 0]


def frames(bus):
    out = []
    for k in range(3 + bus):
        payload = bytes((bus * 16 + k * 3 + j) & 0xFF for j in range(k % 9))
        out.append((0.001 * (k + 1) + bus, 0x100 + bus * 0x10 + k if k != 1 else 0x18FF0102, payload))
    return out


def write(path):
    data = bytearray(16)
    for bus in BUSES:
        f = frames(bus)
        time_offset = len(data)
        data += b"".join(struct.pack("<d", t) for t, _, _ in f)
        id_offset = len(data)
        data += b"".join(struct.pack("<i", i) for _, i, _ in f)
        length_offset = len(data)
        data += b"".join(struct.pack("<i", len(p)) for _, _, p in f)
        payload_offset = len(data)
        payload = b"".join(p for _, _, p in f)
        data += payload
        print("block %d %d %d %d %d %d %d" % (bus, len(f), time_offset, id_offset, length_offset, len(payload),
                                              payload_offset))
    with open(path, "wb") as out:
        out.write(data)


def read_column(folder, files, lc):
    component = lc.find(NS + "values/" + NS + "component")
    data = open(os.path.join(folder, files[component.findtext(NS + "identifier")]), "rb").read()
    kind = {"A_FLOAT64": "<d", "A_INT32": "<i", "A_BYTEFIELD": "<B"}[component.findtext(NS + "datatype")]
    start = int(component.findtext(NS + "inioffset")) + int(component.findtext(NS + "valoffsets"))
    block = int(component.findtext(NS + "blocksize"))
    return [struct.unpack_from(kind, data, start + r * block)[0] for r in range(int(component.findtext(NS + "length")))]


def check(atfx):
    folder = os.path.dirname(atfx)
    root = ET.parse(atfx).getroot()
    files = {c.findtext(NS + "identifier"): c.findtext(NS + "filename") for c in root.iter(NS + "component")
             if c.find(NS + "filename") is not None}
    data = root.find(NS + "instance_data")
    columns = {lc.findtext(NS + "lc_iid"): lc for lc in data.findall(NS + "lc")}
    faults, done = [], 0
    for sm in data.findall(NS + "sm"):
        if sm.findtext(NS + "iname") != "canblob":
            continue
        dts = next(d for d in data.findall(NS + "dts") if d.findtext(NS + "dts_iid") == sm.findtext(NS + "dts_iid"))
        bus = int(dts.findtext(NS + "iname").rsplit("-CAN", 1)[1]) - 1
        lcs = {columns[i].findtext(NS + "iname"): columns[i] for i in sm.findtext(NS + "lc_iid").split()}
        times = read_column(folder, files, lcs["CAN_DataFrame.Time"])
        ids = read_column(folder, files, lcs["CAN_DataFrame.ID"])
        lengths = read_column(folder, files, lcs["CAN_DataFrame.DataLength"])
        payload = bytes(read_column(folder, files, lcs["CAN_DataFrame.DataBytes"]))
        got, pos = [], 0
        for t, i, n in zip(times, ids, lengths):
            got.append((t, i, payload[pos:pos + n]))
            pos += n
        if got != frames(bus) or pos != len(payload) or int(sm.findtext(NS + "number_of_rows")) != len(times):
            faults.append("bus %d: frames differ" % bus)
        else:
            print("bus %d frames %d ok" % (bus, len(got)))
        done += 1
    if done != len(BUSES):
        faults.append("%d CAN measurements" % done)
    for f in faults:
        print("FAULT " + f)
    if faults:
        sys.exit(1)
    print("ok")


def print_frames():
    for bus in BUSES:
        for t, i, p in frames(bus):
            print("frame %d %.17g %d %s" % (bus, t, i, p.hex() or "-"))


if __name__ == "__main__":
    if sys.argv[1] == "frames":
        print_frames()
    else:
        write(sys.argv[2]) if sys.argv[1] == "write" else check(sys.argv[2])
