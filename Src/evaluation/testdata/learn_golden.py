#!/usr/bin/python3
"""Learn data and quinter base tables written and read with `struct` (little-endian, no padding),
independently of the C++ code, for the learn-store tests.

  learn_golden.py write DIR        writes learn_v2.bin, learn_v1.bin and quinter.bin into DIR
  learn_golden.py check FILE NAME  reads FILE as the image NAME and prints "ok" when it holds
                                   exactly the values the image was made from

Learn data: i32 1954, 16, 1, N; per section i32 12, 1, 2000 + table; tables 2001 and 2003 start
with the track key map. Quinter base tables: i32 1953, 16, 1, 5; per table i32 12, 1, index and
12, 1, rows; rows id (parameters: id, instrument), n, n UTF-16LE units of the name with its zero.
The id/name rows come from learn.lake beside this script.
"""
import os
import shlex
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import make_golden as g  # noqa: E402  (the curve and table records)

T0 = 1700000000

SVALUES = [
    ((3, 1001, 1, 5, 150, 4), (5, 12, 1, T0, T0 + 100, 2.5, 6.5)),
    ((1, 1001, 1, 5, 150, 2), (-1, 3, 0, -5, 0x123456789, -1.0, 1.0)),
]
SCALAR_KEYS = [((3, 2001, 1, 2, 152, 7), (0,)), ((3, 5000, 1, 2, 160, 7), (1,))]
SCALAR_TRACK = [
    ((0, 0x10001), (490, 10, 1, T0, T0, 61.5, 3782.25)),
    ((0, 0x10002), (490, 10, 1, T0, T0, 62.0, 3844.5)),
    ((1, 5), (-1, 4, 1, T0, T0 + 7, 55.0, 3025.0)),
]
CURVES = [
    ((3, 2100, 1, 5, 170, 4), ((4, 2, 1, T0, T0 + 200), (0.5, [1.0, 2.0, 3.0]), (0.5, [1.0, 4.0, 9.0]))),
    ((3, 2100, 1, 5, 170, 5), ((0, 0, 1, T0, T0), None, None)),
]
CURVE_KEYS = [((3, 3500, 1, 5, 180, 1), (0,))]
CURVE_TRACK = [((0, 7), ((2, 1, 1, T0, T0 + 1), (0.25, [0.5, 1.5]), (0.25, [0.25, 2.25])))]

SVALUES_V1 = [((3, 1001, 1, 5, 150, 4), (5, 12, 1, 2.5, 6.5))]
CURVES_V1 = [((3, 2100, 1, 5, 170, 4), ((4, 2, 1), (0.5, [1.0, 2.0]), (0.5, [1.0, 4.0])))]

TRACK_KEY = '<iq'


def learn_header(n):
    return struct.pack('<4i', 1954, 16, 1, n)


def section(table_id, body):
    return struct.pack('<3i', 12, 1, table_id) + body


def svalue_row(fmt):
    return lambda value: struct.pack(fmt, *value)


def v1_table(rows, row_bytes):
    out = struct.pack('<I8sII', 20, b'++++++++', 1, len(rows))
    for key, value in sorted(rows):
        out += struct.pack(g.KEY6, *key) + row_bytes(value)
    return out


def learn_v2():
    return (learn_header(4) +
            section(2000, g.table(2, SVALUES, g.KEY6, svalue_row(g.LEARN_SVALUE_V2))) +
            section(2001, g.table(1, SCALAR_KEYS, g.KEY6, svalue_row('<i')) +
                    g.table(2, SCALAR_TRACK, TRACK_KEY, svalue_row(g.LEARN_SVALUE_V2))) +
            section(2002, g.table(2, CURVES, g.KEY6, g.learn_curve_row(g.LEARN_CURVE_V2))) +
            section(2003, g.table(1, CURVE_KEYS, g.KEY6, svalue_row('<i')) +
                    g.table(2, CURVE_TRACK, TRACK_KEY, g.learn_curve_row(g.LEARN_CURVE_V2))))


def learn_v1():
    return (learn_header(2) +
            section(2000, v1_table(SVALUES_V1, svalue_row(g.LEARN_SVALUE_V1))) +
            section(2002, v1_table(CURVES_V1, g.learn_curve_row(g.LEARN_CURVE_V1))))


# ---- quinter base tables ----

def lake_rows(name):
    with open(os.path.join(HERE, 'learn.lake'), encoding='utf-8-sig') as f:
        lines = f.read().split('\n')
    start = lines.index('<%s>: {' % name)
    rows = []
    for line in lines[start + 1:]:
        if line.startswith('}'):
            break
        fields = shlex.split(line.split(';')[0]) if line.strip() else []
        if fields:
            rows.append(fields)
    return rows


def name_units(name):
    raw = name.encode('utf-16-le') + b'\0\0'
    return struct.pack('<i', len(raw) // 2) + raw


def quinter():
    out = struct.pack('<4i', 1953, 16, 1, 5)
    for index, table in enumerate(['TMode', 'TInstrument', 'TChannel', 'TLocation']):
        rows = sorted((int(r[0]), r[1]) for r in lake_rows(table))
        out += struct.pack('<3i', 12, 1, index) + struct.pack('<3i', 12, 1, len(rows))
        for ident, name in rows:
            out += struct.pack('<i', ident) + name_units(name)
    params = sorted((int(r[0]), int(r[1]), r[2]) for r in lake_rows('TInstrumentParam'))
    out += struct.pack('<3i', 12, 1, 4) + struct.pack('<3i', 12, 1, len(params))
    for ident, instrument, name in params:
        out += struct.pack('<2i', ident, instrument) + name_units(name)
    return out


# ---- readers ----

class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += struct.calcsize(fmt)
        return values

    def table(self, key_format, value):
        size, magic, fmt = self.take('<I8sI')
        assert magic == b'++++++++'
        if fmt >= 2:
            assert size == 28
            key_version, value_version, rows = self.take('<3I')
        else:
            assert size == 20
            key_version, value_version, (rows,) = 1, 1, self.take('<I')
        assert key_version == 1
        out = []
        for _ in range(rows):
            key = self.take(key_format)
            out.append((key, value(value_version)))
        return out

    def svalue(self, version):
        fields = self.take(g.LEARN_SVALUE_V2 if version == 2 else g.LEARN_SVALUE_V1)
        return tuple(fields)

    def curve(self, version):
        value, self.at = g.read_learn_curve(self.data, self.at, version)
        fields, average, squares = value
        strip = (lambda c: None if c is None else (c[0], c[1]))
        return (tuple(fields), strip(average), strip(squares))

    def key_number(self, version):
        assert version == 1
        return self.take('<i')


def read_learn(data):
    r = Reader(data)
    magic, size, version, n = r.take('<4i')
    assert (magic, size, version) == (1954, 16, 1)
    sections = {}
    for _ in range(n):
        ssize, sversion, table_id = r.take('<3i')
        assert (ssize, sversion) == (12, 1)
        if table_id in (2000, 2002):
            sections[table_id] = r.table(g.KEY6, r.svalue if table_id == 2000 else r.curve)
        else:
            keys = r.table(g.KEY6, r.key_number)
            sections[table_id] = (keys, r.table(TRACK_KEY, r.svalue if table_id == 2001 else r.curve))
    assert r.at == len(data)
    return sections


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def model_v2():
    curve = (lambda rows: [(k, (f, a and (a[0], [f32(x) for x in a[1]]), s and (s[0], [f32(x) for x in s[1]])))
                           for k, (f, a, s) in rows])
    return {2000: [(k, v) for k, v in sorted(SVALUES)],
            2001: (sorted(SCALAR_KEYS), sorted(SCALAR_TRACK)),
            2002: sorted(curve(CURVES)),
            2003: (sorted(CURVE_KEYS), curve(CURVE_TRACK))}


def read_quinter(data):
    r = Reader(data)
    assert r.take('<4i') == (1953, 16, 1, 5)
    tables = []
    for index in range(5):
        assert r.take('<3i') == (12, 1, index)
        assert r.take('<2i') == (12, 1)
        (rows,) = r.take('<i')
        table = []
        for _ in range(rows):
            ids = r.take('<2i' if index == 4 else '<i')
            (n,) = r.take('<i')
            raw = r.data[r.at:r.at + 2 * n]
            r.at += 2 * n
            assert raw[-2:] == b'\0\0'
            table.append(ids + (raw[:-2].decode('utf-16-le'),))
        tables.append(table)
    assert r.at == len(data)
    return tables


def main():
    if sys.argv[1] == 'write':
        for name, data in (('learn_v2.bin', learn_v2()), ('learn_v1.bin', learn_v1()), ('quinter.bin', quinter())):
            with open(os.path.join(sys.argv[2], name), 'wb') as f:
                f.write(data)
        assert read_learn(learn_v2()) == model_v2()
        print('ok')
        return
    with open(sys.argv[2], 'rb') as f:
        data = f.read()
    if sys.argv[3] == 'learn_v2':
        got, want = read_learn(data), model_v2()
    else:
        got, want = read_quinter(data), read_quinter(quinter())
    if got != want:
        print('differs:\n%r\n%r' % (got, want))
        sys.exit(1)
    print('ok')


if __name__ == '__main__':
    main()
