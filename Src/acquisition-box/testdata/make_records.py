#!/usr/bin/env python3
"""Writes records.txt: the 11-byte command records a box receives for each case of the command
table, built from the record layout alone (struct), one line per case: name, then the records in
hexadecimal, one group of 22 digits per record."""

import os
import struct

REC = struct.Struct("<11B")


def record(*leading):
    return REC.pack(*(list(leading) + [0] * (11 - len(leading))))


def ack(number=None):
    return record(1, 0xF0) if number is None else record(2, 0xF0, number & 0xFF)


def module_write(module, reg, values, number=None, acknowledged=True):
    values = list(values)[:7]
    out = record(3 + len(values), module, 0x03, reg, *values)
    return out + (ack(number) if acknowledged else b"")


def all_write(reg, values, number=None):
    values = list(values)[:8]
    return record(2 + len(values), 0xF3, reg, *values) + ack(number)


def command(code, number=None):
    out = record(1, code)
    return out if code == 0xF5 else out + ack(number)


CASES = [
    ("nine_values_to_a_module", module_write(0x41, 0x0F, range(1, 10))),
    ("nine_values_to_all_modules", all_write(0x0A, range(1, 10))),
    ("write_to_module_0", module_write(0x00, 0xF2, [0], acknowledged=False)),
    ("write_to_master_b7", module_write(0x01, 0xB7, [0x55], acknowledged=False)),
    ("start_conversion", command(0xF4)),
    ("stop_conversion", command(0xF2)),
    ("reset", command(0xF5)),
    ("acknowledge_alone", ack()),
    ("read_register", record(3, 0x41, 0x04, 0xB0)),
    ("numbered_across_objects", command(0xF2, 0) + module_write(0x41, 8, [1], 1) + all_write(10, [48], 2)),
    ("numbered_wraps", b"".join(command(0xF2, n) for n in range(257))),
]


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "records.txt"), "w", encoding="ascii") as out:
        for name, data in CASES:
            assert len(data) % 11 == 0
            groups = [data[i:i + 11].hex() for i in range(0, len(data), 11)]
            out.write(name + " " + " ".join(groups) + "\n")


if __name__ == "__main__":
    main()
