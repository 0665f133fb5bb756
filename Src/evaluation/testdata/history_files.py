#!/usr/bin/python3
"""Reads the sequencer's history files with `struct` (little-endian, no padding), independently of
the C++ code, and prints their fields one line per row, floats as their 32-bit patterns.

  history_files.py dhf FILE   i32 version 1, i32 history counter, the final values' history table
                              (keys of 7 ints: the quantity key and the sequence number)
  history_files.py ma FILE    i32 version 1, then one learn-data block per machine until the end

Lines:
  version V
  counter C
  row m i c l p s seq value position state extra limit reference
  machine N sections S
  sv N m i c l p s remaining count learning start update mean squares
  table N ID rows R
Exits with 1 when the file does not read to its end.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import learn_golden as lg  # noqa: E402  (the table and learn-row readers)
import make_golden as g  # noqa: E402


def bits(v):
    return '%08x' % struct.unpack('<I', struct.pack('<f', v))[0]


def read_dhf(data, out):
    (version, counter) = struct.unpack_from('<2i', data, 0)
    out.append('version %d' % version)
    out.append('counter %d' % counter)
    rows = g.read_table(data[8:], g.KEY7, g.read_fixed(g.SVALUE))
    for key, (value, position, state, extra, limit, reference) in rows:
        out.append('row %s %s %s %d %d %s %s' % (' '.join(str(k) for k in key), bits(value), bits(position), state,
                                                 extra, bits(limit), bits(reference)))


def read_ma(data, out):
    r = lg.Reader(data)
    (version,) = r.take('<i')
    out.append('version %d' % version)
    machine = 0
    while r.at < len(data):
        magic, size, block_version, n = r.take('<4i')
        assert (magic, size, block_version) == (1954, 16, 1)
        out.append('machine %d sections %d' % (machine, n))
        for _ in range(n):
            ssize, sversion, table_id = r.take('<3i')
            assert (ssize, sversion) == (12, 1)
            if table_id == 2000:
                rows = r.table(g.KEY6, r.svalue)
                for key, (remaining, count, learning, start, update, mean, squares) in rows:
                    out.append('sv %d %s %d %d %d %d %d %s %s' % (machine, ' '.join(str(k) for k in key), remaining,
                                                               count, learning, start, update, bits(mean),
                                                               bits(squares)))
            elif table_id == 2002:
                rows = r.table(g.KEY6, r.curve)
            else:
                r.table(g.KEY6, r.key_number)
                rows = r.table(lg.TRACK_KEY, r.svalue if table_id == 2001 else r.curve)
            if table_id != 2000:
                out.append('table %d %d rows %d' % (machine, table_id, len(rows)))
        machine += 1


def main():
    kind, name = sys.argv[1], sys.argv[2]
    with open(name, 'rb') as f:
        data = f.read()
    out = []
    try:
        (read_dhf if kind == 'dhf' else read_ma)(data, out)
    except (AssertionError, struct.error) as error:
        print('unreadable: %r' % error)
        sys.exit(1)
    print('\n'.join(out))


if __name__ == '__main__':
    main()
