#!/usr/bin/python3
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


def unit_fields(base, index=0, exponent=0, power=1, logref=1.0, flags=0):
    return [(base, 'I', index), (base + 4, 'h', exponent), (base + 6, 'h', power), (base + 8, 'f', logref),
            (base + 12, 'I', flags)]


def channel_fields(base, app_sig_id=-1, unit=None):
    return [(base, 'i', app_sig_id)] + unit_fields(base + 4, **(unit or {}))


def axis_fields(base, size=0, begin=0, end=0, origin=0.0, delta=1.0, app_sig_id=-1, unit=None):
    return ([(base, 'i', size), (base + 4, 'i', begin), (base + 8, 'i', end), (base + 12, 'f', origin),
             (base + 16, 'f', delta)] + channel_fields(base + 20, app_sig_id, unit))


def y_fields(base, parametric=False, kind=0, flags=0, gauge=1.0, app_sig_id=-1, unit=None):
    return ([(base, 'B', 1 if parametric else 0), (base + 4, 'i', kind), (base + 8, 'i', flags),
             (base + 12, 'f', gauge)] + channel_fields(base + 16, app_sig_id, unit))


def description_fields(base, axes, channels):
    """The 2440-byte description: axes and channels as keyword dicts; free slots default."""
    fields = [(base, 'I', len(axes)), (base + 4, 'I', len(channels))]
    for i in range(32):
        fields += axis_fields(base + 8 + 40 * i, **(axes[i] if i < len(axes) else {}))
        fields += y_fields(base + 1288 + 36 * i, **(channels[i] if i < len(channels) else {}))
    return fields


GOLDEN_AXES = [dict(size=1024, end=1024, delta=0.5, unit=dict(index=8)),
               dict(size=10, begin=2, end=5, origin=1.0, delta=2.0, app_sig_id=4, unit=dict(index=7))]
GOLDEN_CHANNELS = [dict(kind=3, flags=8, gauge=1.5, app_sig_id=5, unit=dict(index=13, exponent=-3)),
                   dict(parametric=True, flags=1, app_sig_id=0x00070008,
                        unit=dict(index=13, logref=2e-5, flags=1))]


def signal(sample_format, samples, axes, channels, **head):
    """Head @0, description @192, count u32 @2632, samples from 2636 without padding."""
    size = 2636 + struct.calcsize('<' + sample_format) * len(samples)
    fields = result_head(0, **head) + description_fields(192, axes, channels) + [(2632, 'I', len(samples))]
    fields += [(2636 + struct.calcsize('<' + sample_format) * i, sample_format, v) for i, v in enumerate(samples)]
    return image(size, fields)


ONE_AXIS = [dict(size=3, end=3, delta=0.25, unit=dict(index=7, exponent=-3))]
ONE_CHANNEL = [dict(app_sig_id=12, unit=dict(index=12))]


def main():
    save('unit_file_khz.bin', unit_file(2, 'Hz', 8, 3, 1, 1.0, 0))
    save('unit_file_v1_logref0.bin', unit_file(1, 'Pa', 13, 0, 1, 0.0))
    save('unit_file_v1_logref20.bin', unit_file(1, 'Pa', 13, 0, 1, 20.0))
    save('unit_file_v0_empty.bin', unit_file(0, '', None, 5, 2, 3.0))
    save('unit_file_v0_hz.bin', unit_file(0, 'Hz', None, 3, 1, 1.0))
    save('unit_file_v0_parsec.bin', unit_file(0, 'parsec', None, 0, 1, 1.0))
    save('unit_file_v2_index31_lightyear.bin', unit_file(2, 'lightyear', 31, 0, 1, 1.0, 0))
    save('unit_khz_log.bin', unit(8, 3, 1, 2e-5, 1))
    save('clavis.bin', image(24, clavis((3, 12, 1, 4, -1, 0))))
    save('set_point.bin', image(128, set_point(0, SET_POINT)))
    save('resamp_info.bin', image(28, [(0, 'i', 2), (4, 'f', 0.5), (8, 'f', 4.0), (12, 'f', 256.0),
                                       (16, 'i', 3), (20, 'f', 1.25), (24, 'i', 9)]))
    save('resamp_info_default.bin', image(28, [(0, 'i', 0), (4, 'f', 0.0), (8, 'f', 0.0), (12, 'f', 0.0),
                                               (16, 'i', -1), (20, 'f', 0.0), (24, 'i', -1)]))
    save('result_head.bin', image(192, result_head()))
    save('description.bin', image(2440, description_fields(0, GOLDEN_AXES, GOLDEN_CHANNELS)))
    save('description_default.bin', image(2440, description_fields(0, [], [])))
    save('signal_i16.bin', signal('h', [1, -2, 32767], ONE_AXIS, ONE_CHANNEL))
    save('signal_i32.bin', signal('i', [-2147483648, 0, 7], ONE_AXIS, ONE_CHANNEL))
    save('signal_u32.bin', signal('I', [0xFFFFFFFF, 1, 0x80000000], ONE_AXIS, ONE_CHANNEL))
    scalar = result_head(0) + [(192, 'f', -3.5)] + unit_fields(196, 13, 3, 1, 2e-5, 1)
    save('scalar.bin', image(216, scalar))
    save('scalar_target.bin', image(224, scalar + [(216, 'I', 0xDEADBEEF)]))
    save('signal_f32.bin', signal('f', [0.5, -1.25, 3.0e6], ONE_AXIS, ONE_CHANNEL))


if __name__ == '__main__':
    main()
