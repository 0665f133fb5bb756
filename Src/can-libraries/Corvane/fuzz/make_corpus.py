#!/usr/bin/env python3
"""Writes the seed corpus of CorvaneBusFramesFuzz into corpus/bus-frames (run from this folder).

A record is a flag byte (bit 0: a CAN FD kernel frame follows, else a classic one; bit 7: five
bytes of bus clock in microseconds, little-endian, come first) and the frame in the kernel's
layout: struct can_frame (16 bytes) or struct canfd_frame (72 bytes), identifier in host (little)
byte order with its flag bits.
"""
import os
import struct

EFF, RTR, ERR = 0x80000000, 0x40000000, 0x20000000


def classic(can_id, data=b"", length=None):
    length = len(data) if length is None else length
    return bytes([0]) + struct.pack("<IBBBB8s", can_id, length, 0, 0, 0, data)


def flexible(can_id, data=b"", length=None):
    length = len(data) if length is None else length
    return bytes([1]) + struct.pack("<IBBBB64s", can_id, length, 0, 0, 0, data)


def at(micros, record):
    return bytes([record[0] | 0x80]) + micros.to_bytes(5, "little") + record[1:]


corpus = {
    "standard": classic(0x123, bytes(range(1, 9))),
    "extended": classic(EFF | 0x1ABCDEF, b"\xde\xad"),
    "remote": classic(RTR | 0x7FF, length=4),
    "extended-remote": classic(EFF | RTR | 0x1FFFFFFF, length=8),
    "empty-frame": classic(0x000),
    "error": classic(ERR | 0x80, length=8) + classic(0x124, b"\x01"),
    "error-classes": b"".join(classic(ERR | c) for c in (0x1, 0x4, 0x40, 0x1FFFFFFF)),
    "too-long": classic(0x10, length=9) + classic(0x11, b"\x02"),
    "fd": flexible(0x7FF, bytes(range(8))) + classic(0x7FE, b"\x03"),
    "fd-extended": flexible(EFF | 0x12345, b"\xaa" * 5),
    "fd-too-long": flexible(0x20, bytes(64)) + flexible(0x21, bytes(12)),
    "clock": at(1000, classic(0x31, b"\x10")) + at(125 * 7 + 124, classic(0x32, b"\x11")),
    "clock-wrap": at((1 << 40) - 1, classic(0x33, b"\x12")) + at(125 << 32, classic(0x34)),
    "readbacks": b"".join(classic(i, bytes([i])) for i in range(1, 21)),
    "burst": b"".join(
        (flexible if i % 5 == 0 else classic)((EFF if i % 3 == 0 else 0) | (i * 37 & 0x7FF), bytes([i & 0xFF] * (i % 9)))
        for i in range(200)),
    "cut-short": classic(0x40, b"\x01")[:10],
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "bus-frames")
os.makedirs(folder, exist_ok=True)
for name, content in corpus.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(content)
