#!/usr/bin/env python3
"""Golden byte images of the measurement data records, written independently of the C++ code.

Every record is described field by field with its offset, width and type code of the `struct`
module (little-endian). Run from anywhere: the images are written beside this script.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def image(size, fields):
    """A zero-filled record of `size` bytes with (offset, format, value) fields."""
    buf = bytearray(size)
    for offset, fmt, value in fields:
        struct.pack_into('<' + fmt, buf, offset, value)
    return bytes(buf)


def save(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def unit_file(version, text, index=None, exponent=0, power=1, logref=1.0, flags=None):
    raw = text.encode('cp1252')
    out = struct.pack('<BB', version, len(raw)) + raw
    if index is not None:
        out += struct.pack('<I', index)
    out += struct.pack('<hhf', exponent, power, logref)
    if flags is not None:
        out += struct.pack('<I', flags)
    return out


# The unit record: unit u32 @0, exponent i16 @4, power i16 @6, logref f32 @8, flags u32 @12.
def unit(index=0, exponent=0, power=1, logref=1.0, flags=0):
    return image(16, [(0, 'I', index), (4, 'h', exponent), (6, 'h', power), (8, 'f', logref), (12, 'I', flags)])


def clavis(elements):
    return [(4 * i, 'i', e) for i, e in enumerate(elements)]


def set_point(base, slots):
    """slots: {slot: (value, id)}; free slots hold 0.0 and -1."""
    fields = []
    for slot in range(16):
        value, ident = slots.get(slot, (0.0, -1))
        fields += [(base + 4 * slot, 'f', value), (base + 64 + 4 * slot, 'i', ident)]
    return fields


SET_POINT = {0: (1500.0, 7), 3: (12.5, 2), 15: (-1.0, 0)}


def result_head(base=0, key=(1, 2, 3, 4, 5, 6), ident=0x01020304, block_counter=0x100000000, context=22,
                expire=3, trigger=5, cell=-2):
    fields = [(base + o, f, v) for o, f, v in clavis(key)]
    fields += set_point(base + 24, SET_POINT)
    fields += [(base + 152, 'I', ident), (base + 160, 'Q', block_counter), (base + 168, 'Q', context),
               (base + 176, 'i', expire), (base + 180, 'i', trigger), (base + 184, 'q', cell)]
    return fields


def main():
    save('unit_file_khz.bin', unit_file(2, 'Hz', 8, 3, 1, 1.0, 0))
    save('unit_file_v1_logref0.bin', unit_file(1, 'Pa', 13, 0, 1, 0.0))
    save('unit_file_v1_logref20.bin', unit_file(1, 'Pa', 13, 0, 1, 20.0))
    save('unit_file_v0_empty.bin', unit_file(0, '', None, 5, 2, 3.0))
    save('unit_file_v0_hz.bin', unit_file(0, 'Hz', None, 3, 1, 1.0))
    save('unit_file_v0_parsec.bin', unit_file(0, 'parsec', None, 0, 1, 1.0))
    save('unit_file_v2_index31_lightyear.bin', unit_file(2, 'lightyear', 31, 0, 1, 1.0, 0))
    save('unit_khz_log.bin', unit(8, 3, 1, 2e-5, 1))
    save('set_point.bin', image(128, set_point(0, SET_POINT)))
    save('resamp_info.bin', image(28, [(0, 'i', 2), (4, 'f', 0.5), (8, 'f', 4.0), (12, 'f', 256.0),
                                       (16, 'i', 3), (20, 'f', 1.25), (24, 'i', 9)]))
    save('resamp_info_default.bin', image(28, [(0, 'i', 0), (4, 'f', 0.0), (8, 'f', 0.0), (12, 'f', 0.0),
                                               (16, 'i', -1), (20, 'f', 0.0), (24, 'i', -1)]))
    save('result_head.bin', image(192, result_head()))


if __name__ == '__main__':
    main()
