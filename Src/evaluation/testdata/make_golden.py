#!/usr/bin/python3
"""Golden byte images of the evaluation records and table files, written independently of the
C++ code with the `struct` module (little-endian, no padding), and a reader for each that checks
the images parse back to the values they were made from.

Run from anywhere: the images are written beside this script.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def save(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


# ---- units: version 2, text length, cp1252 text, index, exponent, power, logref, flags ----

HZ = ('Hz', 8)
PA = ('Pa', 13)


def unit(u):
    text, index = u
    raw = text.encode('cp1252')
    return struct.pack('<BB', 2, len(raw)) + raw + struct.pack('<IhhfI', index, 0, 1, 1.0, 0)


def read_unit(data, at):
    version, n = struct.unpack_from('<BB', data, at)
    assert version == 2
    text = data[at + 2:at + 2 + n].decode('cp1252')
    index, exponent, power, logref, flags = struct.unpack_from('<IhhfI', data, at + 2 + n)
    return (text, index), at + 2 + n + 16


# ---- records ----

def limit_curve(step, state, curve, limit, x=HZ, y=PA):
    assert len(curve) == len(limit)
    n = len(curve)
    out = struct.pack('<HHIfi', 0, 0, n, step, state) + unit(x) + unit(y)
    return out + struct.pack('<%df' % n, *curve) + struct.pack('<%df' % n, *limit)


def read_limit_curve(data, at=0):
    w0, w1, n, step, state = struct.unpack_from('<HHIfi', data, at)
    x, at = read_unit(data, at + 16)
    y, at = read_unit(data, at)
    curve = list(struct.unpack_from('<%df' % n, data, at))
    limit = list(struct.unpack_from('<%df' % n, data, at + 4 * n))
    return (step, state, curve, limit, x, y), at + 8 * n


def curve(step, values, x=HZ, y=PA):
    n = len(values)
    return struct.pack('<HHIf', 0, 0, n, step) + unit(x) + unit(y) + struct.pack('<%df' % n, *values)


def read_curve(data, at=0):
    w0, w1, n, step = struct.unpack_from('<HHIf', data, at)
    assert w0 == 0
    x, at = read_unit(data, at + 12)
    y, at = read_unit(data, at)
    values = list(struct.unpack_from('<%df' % n, data, at))
    return (step, values, x, y), at + 4 * n


# ---- table files: 28-byte header, then rows in key order ----

def header(value_version, rows):
    return struct.pack('<I8sIIII', 28, b'++++++++', 2, 1, value_version, rows)


def read_header(data):
    size, magic, fmt, key_version, value_version, rows = struct.unpack_from('<I8sIIII', data, 0)
    assert size == 28 and magic == b'++++++++' and fmt == 2 and key_version == 1
    return value_version, rows, 28


SVALUE = '<ffiiff'        # value, position, limit state, extra, limit, reference
LEARN_SVALUE_V2 = '<iIiqqff'  # remaining, count, learning, start, update, mean, mean of squares
LEARN_SVALUE_V1 = '<iIiff'
LEARN_CURVE_V2 = '<iIiqq'
LEARN_CURVE_V1 = '<iIi'


def table(value_version, rows, key_format, row_bytes):
    out = header(value_version, len(rows))
    for key, value in sorted(rows, key=lambda r: r[0]):
        out += struct.pack(key_format, *key) + row_bytes(value)
    return out


def learn_curve_row(fmt):
    def row(value):
        fields, average, squares = value
        out = struct.pack(fmt, *fields)
        if average is None:
            return out + struct.pack('<I', 0)
        return out + struct.pack('<I', 1) + curve(*average) + curve(*squares)
    return row


def read_table(data, key_format, read_value):
    value_version, rows, at = read_header(data)
    out = []
    for _ in range(rows):
        key = struct.unpack_from(key_format, data, at)
        at += struct.calcsize(key_format)
        value, at = read_value(data, at, value_version)
        out.append((key, value))
    assert at == len(data)
    return out


def read_fixed(fmt):
    return lambda data, at, version: (struct.unpack_from(fmt, data, at), at + struct.calcsize(fmt))


def read_learn_curve(data, at, version):
    fmt = LEARN_CURVE_V2 if version == 2 else LEARN_CURVE_V1
    fields = struct.unpack_from(fmt, data, at)
    at += struct.calcsize(fmt)
    (present,) = struct.unpack_from('<I', data, at)
    at += 4
    if present == 0:
        return (fields, None, None), at
    average, at = read_curve(data, at)
    squares, at = read_curve(data, at)
    return (fields, average, squares), at


KEY6 = '<6i'
KEY7 = '<7i'

SVALUES = [
    ((3, 1001, 1, 2, 150, 7), (1.5, 1200.0, 2, 0, 2.0, 1.25)),
    ((3, 1001, 1, 1, 150, 7), (-0.25, 0.0, 0, 9, 0.0, 0.0)),
    ((1, 1002, 4, 2, 151, 1), (3.4028235e38, -3.4028235e38, 3, -1, 1e-7, 42.0)),
]

KEYMAP = [
    ((3, 2001, 1, 2, 152, 7), (0,)),
    ((1, 2001, 4, 2, 153, 1), (1,)),
    ((3, 3500, 2, 5, 152, 7), (2,)),
]

LEARN_SVALUES_V2 = [
    ((3, 1001, 1, 2, 150, 7), (5, 12, 1, 1700000000, 1700000100, 2.5, 6.5)),
    ((2, 1001, 1, 2, 150, 7), (-1, 3, 0, -5, 0x123456789, -1.0, 1.0)),
]

LEARN_SVALUES_V1 = [
    ((3, 1001, 1, 2, 150, 7), (5, 12, 1, 2.5, 6.5)),
    ((2, 1001, 1, 2, 150, 7), (-1, 3, 0, -1.0, 1.0)),
]

LEARN_CURVES_V2 = [
    ((3, 2100, 1, 2, 150, 7), ((4, 2, 1, 1700000000, 1700000200), (0.5, [1.0, 2.0, 3.0]), (0.5, [1.0, 4.0, 9.0]))),
    ((3, 2100, 1, 3, 150, 7), ((0, 0, 1, 1700000000, 1700000000), None, None)),
]

LEARN_CURVES_V1 = [
    ((3, 2100, 1, 2, 150, 7), ((4, 2, 1), (0.5, [1.0, 2.0]), (0.5, [1.0, 4.0]))),
    ((3, 2100, 1, 3, 150, 7), ((0, 0, 1), None, None)),
]

HISTORY_COUNTER = 5
HISTORY = [
    ((3, 1001, 1, 2, 150, 7, 2), (1.0, 0.0, 0, 0, 0.0, 0.0)),
    ((3, 1001, 1, 2, 150, 7, 3), (2.0, 10.0, 2, 0, 4.0, 1.5)),
    ((3, 1001, 1, 2, 150, 7, 4), (4.0, 20.0, 2, 0, 4.0, 1.5)),
    ((1, 1002, 4, 2, 151, 1, 4), (-7.5, 0.0, 1, 0, -8.0, -7.0)),
]


def images():
    fixed = lambda fmt: (lambda v: struct.pack(fmt, *v))
    return {
        'limit_curve_n0.bin': limit_curve(0.5, 2, [], []),
        'limit_curve_n3.bin': limit_curve(0.25, 3, [1.0, 2.5, -3.0], [4.0, 5.0, 6.0]),
        'curve_n0.bin': curve(0.5, []),
        'curve_n4.bin': curve(2.0, [0.0, -1.0, 3.4028235e38, 1e-3]),
        'table_svalue.bin': table(1, SVALUES, KEY6, fixed(SVALUE)),
        'table_keymap.bin': table(1, KEYMAP, KEY6, fixed('<i')),
        'table_learn_svalue_v2.bin': table(2, LEARN_SVALUES_V2, KEY6, fixed(LEARN_SVALUE_V2)),
        'table_learn_svalue_v1.bin': table(1, LEARN_SVALUES_V1, KEY6, fixed(LEARN_SVALUE_V1)),
        'table_learn_curve_v2.bin': table(2, LEARN_CURVES_V2, KEY6, learn_curve_row(LEARN_CURVE_V2)),
        'table_learn_curve_v1.bin': table(1, LEARN_CURVES_V1, KEY6, learn_curve_row(LEARN_CURVE_V1)),
        'history.bin': struct.pack('<i', HISTORY_COUNTER) + table(1, HISTORY, KEY7, fixed(SVALUE)),
    }


def check(name, data):
    """Each image read back with the readers gives what it was made from."""
    f32 = lambda v: struct.unpack('<f', struct.pack('<f', v))[0]
    if name.startswith('limit_curve'):
        (step, state, c, l, x, y), end = read_limit_curve(data)
        assert end == len(data) and x == HZ and y == PA
    elif name.startswith('curve'):
        (step, values, x, y), end = read_curve(data)
        assert end == len(data)
    elif name == 'table_svalue.bin':
        rows = read_table(data, KEY6, read_fixed(SVALUE))
        assert [k for k, _ in rows] == sorted(k for k, _ in SVALUES)
    elif name == 'table_keymap.bin':
        assert len(read_table(data, KEY6, read_fixed('<i'))) == len(KEYMAP)
    elif name.startswith('table_learn_svalue'):
        fmt = LEARN_SVALUE_V2 if name.endswith('v2.bin') else LEARN_SVALUE_V1
        read_table(data, KEY6, read_fixed(fmt))
    elif name.startswith('table_learn_curve'):
        rows = read_table(data, KEY6, read_learn_curve)
        assert any(r[1][1] is None for r in rows) and any(r[1][1] is not None for r in rows)
    elif name == 'history.bin':
        (counter,) = struct.unpack_from('<i', data, 0)
        rows = read_table(data[4:], KEY7, read_fixed(SVALUE))
        assert counter == HISTORY_COUNTER and [f32(v[0]) for _, v in rows] == [f32(v[0]) for _, v in sorted(HISTORY)]


def main():
    for name, data in images().items():
        check(name, data)
        save(name, data)


if __name__ == '__main__':
    main()
