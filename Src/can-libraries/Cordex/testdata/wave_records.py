#!/usr/bin/env python3
"""Writes CAN message blocks as a recording carries them and decodes their frames with canmatrix.

Usage: wave_records.py DBC RECORDS COUNT SEED

RECORDS gets COUNT blocks of 16 bytes: start mark 55, bus, length, data mark AA, the 32-bit
identifier (little-endian, bit 31 set for an extended frame) and 8 data bytes. Frames are of the
DBC's messages with random data (one in ten of an identifier the DBC lacks). Prints "index
signal value" for every signal canmatrix delivers (the switch of a multiplexed message left out).
"""
import random
import struct
import sys
import warnings

warnings.simplefilter("ignore")
import canmatrix
import canmatrix.formats


def main(dbc, records, count, seed):
    db = next(iter(canmatrix.formats.loadp(dbc).values()))
    rng = random.Random(seed)
    frames = list(db.frames)
    with open(records, "wb") as out:
        for index in range(count):
            data = bytes(rng.randrange(256) for _ in range(8))
            if rng.randrange(10) == 0:
                ident, frame = 0x7FF, None
            else:
                frame = rng.choice(frames)
                ident = frame.arbitration_id.id | (0x80000000 if frame.arbitration_id.extended else 0)
            out.write(struct.pack("<BBBBI8s", 0x55, rng.randrange(4), 8, 0xAA, ident, data))
            if frame is None:
                continue
            for name, decoded in frame.decode(bytearray(data)).items():
                if frame.is_multiplexed and decoded.signal.mux_val is None:
                    continue
                print(index, name, repr(float(decoded.phys_value)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
