#!/usr/bin/python3
"""Decodes the shared project table of the main program from its memory file.

Argument: the file (the shared memory object below /dev/shm). The table is 16 slots of 260
UTF-16LE code units, 8320 bytes, no header. Prints "slot N TEXT" for every used slot (first
code unit not 0), TEXT up to the first zero unit. Exits with 1 when the size is wrong or a slot
holds anything but zeros after its terminating zero.
"""
import struct
import sys

SLOTS = 16
UNITS = 260


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if len(data) != SLOTS * UNITS * 2:
        print("size %d" % len(data))
        return 1
    for slot in range(SLOTS):
        units = struct.unpack_from("<%dH" % UNITS, data, slot * UNITS * 2)
        if units[0] == 0:
            if any(units):
                print("slot %d: free slot not zeroed" % slot)
                return 1
            continue
        end = units.index(0) if 0 in units else UNITS
        if end == UNITS or any(units[end:]):
            print("slot %d: no clean terminator" % slot)
            return 1
        text = data[slot * UNITS * 2:slot * UNITS * 2 + end * 2].decode("utf-16-le")
        print("slot %d %s" % (slot, text))
    return 0


if __name__ == "__main__":
    sys.exit(main())
