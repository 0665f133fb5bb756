#!/usr/bin/python3
"""Builds WAV measurement files the way other writers and older versions laid them out.
    make_fixtures.py FOLDER
Writes cinf0.wav ... cinf9.wav (one channel record of that version), vinf1.wav and vinf2.wav
(SST table), extensible.wav, foreign.wav (the foreign recorder's chunks), odd.wav (odd data
size with chunks after it), too_new.wav (list version 4), counts.wav (counts beyond the chunks),
limits.wav (fields over their limits: a long "fmt ", a unit record of 20 bytes, long names and
texts, a mode name without its zero).
"""
import os
import struct
import sys


def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def fmt(tag=1, channels=1, rate=8000, bits=16):
    align = channels * bits // 8
    return chunk(b"fmt ", struct.pack("<HHIIHHH", tag, channels, rate, rate * align, align, bits, 0))


def data(frames=4, channels=1):
    return chunk(b"data", b"\1\0" * frames * channels)


def cinf_record(version):
    """Channel "Ch" with unit text V (versions 0-3) or unit record code 12; signal 7, type 2,
    calibration 2.0, log reference 0.5, scale 4.0, data type 6, kind 2, pulses 60, DC 0.25,
    VyrBox name "Box", range 1.5."""
    out = struct.pack("<i", version)
    if version <= 3:
        out += struct.pack("<B", 3) + "Chä".encode("cp1252") + struct.pack("<B", 1) + b"V"
    else:
        name = "Chä".encode("utf-16-le")
        out += struct.pack("<B", 3) + name
        if version <= 5:
            out += struct.pack("<Ihhf", 12, 0, 1, 1.0)
        else:
            out += struct.pack("<i", 16) + struct.pack("<IhhfI", 12, 0, 1, 1.0, 0)
    out += struct.pack("<iiff", 7, 2, 2.0, 0.5)
    if version >= 1:
        out += struct.pack("<f", 4.0)
    if version >= 2:
        out += struct.pack("<i", 6)
    if version >= 3:
        out += struct.pack("<i", 2)
    if version >= 5:
        out += struct.pack("<i", 60)
    if version >= 7:
        out += struct.pack("<f", 0.25)
    if version >= 8:
        out += "Box".encode("utf-16-le").ljust(40, b"\0")
    if version >= 9:
        out += struct.pack("<f", 1.5)
    return out


def brnl(version, records, sst=None):
    vinf = struct.pack("<i", version)
    if version >= 2:
        vinf += struct.pack("<I", 2048)
    if sst is not None:
        n = len(sst)
        vinf += struct.pack("<ii", 0, n)
        for column in range(5):
            vinf += struct.pack("<%di" % n, *[row[column] for row in sst])
    body = b"Brnl" + chunk(b"vInf", vinf) + b"".join(chunk(b"cInf", r) for r in records)
    return chunk(b"LIST", body)


def main(folder):
    def write(name, content):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)

    for version in range(10):
        write("cinf%d.wav" % version, riff(fmt(), brnl(3, [cinf_record(version)]), data()))

    # Two coded channels: channel 0 with main 5 and partners 6 then 9 (the last counts),
    # channel 1 with main 8 and no partner. Rows: signal id, two ignored, channel, kind.
    sst = [(5, 0, 0, 0, 4), (6, 0, 0, 0, 5), (8, 0, 0, 1, 4), (9, 0, 0, 0, 5), (3, 0, 0, 1, 1)]
    two = [cinf_record(3), cinf_record(3)]
    write("vinf1.wav", riff(fmt(channels=2), brnl(1, two, sst), data(channels=2)))
    write("vinf2.wav", riff(fmt(channels=2), brnl(2, two, sst), data(channels=2)))

    ext = struct.pack("<HHIIHHH", 0xFFFE, 4, 48000, 48000 * 16, 16, 32, 22)
    ext += struct.pack("<HI", 32, 3) + struct.pack("<H", 3) + bytes(14)
    write("extensible.wav", riff(chunk(b"fmt ", ext), data(frames=2, channels=4)))

    bkex = bytes(15) + b"header\n[Channel 1]\nName=Mic\xe4\nUnit=Pa\n[Channel 2]\nName=Acc\n[SETUP STOP]\nName=X\n"
    bkdk = b"02.10\n2020-01-02.03:04:05\n" + b"line\n" * 22 + b"Pulse\nA comment\n"
    write("foreign.wav", riff(fmt(channels=2), chunk(b"bkEx", bkex), chunk(b"bkdk", bkdk), data(channels=2)))

    odd = riff(fmt(bits=8), chunk(b"data", b"\1\2\3"), chunk(b"ZoCP", struct.pack("<iiIii", 1, 1, 2, 1, 9) +
                                                                 struct.pack("<i", -1)))
    write("odd.wav", odd)

    write("too_new.wav", riff(fmt(channels=2), brnl(4, [cinf_record(8)]), data(channels=2)))

    huge = 0x7FFFFFFF
    counts = riff(fmt(), data(),
                  chunk(b"ZoCP", struct.pack("<ii", 1, huge) + bytes(12)),
                  chunk(b"DcaN", struct.pack("<ii", 0, huge) + bytes(24)),
                  chunk(b"LIST", b"Brnl" + chunk(b"vInf", struct.pack("<iIii", 2, 64, 0, huge)) +
                        chunk(b"cInf", struct.pack("<iB", 8, 0) + struct.pack("<i", huge)) +
                        chunk(b"ASIf", struct.pack("<ii", 1, huge) + struct.pack("<i", huge))))
    write("counts.wav", counts)

    long_fmt = chunk(b"fmt ", struct.pack("<HHIIHHH", 1, 1, 8000, 16000, 2, 16, 32) + bytes(range(32)))
    record = struct.pack("<iB", 8, 2) + "AB".encode("utf-16-le") + struct.pack("<i", 20)
    record += struct.pack("<IhhfI", 13, 0, 1, 1.0, 0) + b"XXXX"
    record += struct.pack("<iifffiiif", 3, 1, 1.0, 1.0, 1.0, 2, 0, 1, 0.0) + bytes(40)
    asif = struct.pack("<ii", 1, 1) + struct.pack("<i", 600) + ("n" * 600).encode("utf-16-le") + \
        struct.pack("<iiii", 5, 1, 2, 3)
    brnl_list = chunk(b"LIST", b"Brnl" + chunk(b"vInf", struct.pack("<iI", 3, 4096)) + chunk(b"cInf", record) +
                      chunk(b"ASIf", asif))
    dcan = struct.pack("<iiiii", 0, 1, 0, 4, 1) + struct.pack("<i", 700) + b"t" * 700 + b"\0" + \
        struct.pack("<i", 0) + struct.pack("<i", 0)
    zocp = struct.pack("<ii", 1, 0) + struct.pack("<iB", 2, 3) + b"abc" + struct.pack("<i", -1)
    write("limits.wav", riff(long_fmt, brnl_list, chunk(b"DcaN", dcan), chunk(b"ZoCP", zocp), data()))


if __name__ == "__main__":
    main(sys.argv[1])
