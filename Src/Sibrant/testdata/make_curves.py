#!/usr/bin/python3
"""Golden images and numpy references of the older curve records, written independently of the
C++ code. Run from anywhere: the files are written beside this script.

Signal section: 40-byte UTF-8 name, X and Y unit file records.
Curve data section: mode i32, payload u32, record size i32, x min, x max, lo, hi (f32), payload.
Windowed curves add date, window min, window max (f32) for version 2.
"""
import os
import struct

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
f32 = np.float32

VALUES = [0.0, 0.5, 1.0, -2.25, 3.75, 3.0]


def save(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


def unit_file(text, index, exponent, power, logref, flags):
    raw = text.encode('cp1252')
    return struct.pack('<BB', 2, len(raw)) + raw + struct.pack('<IhhfI', index, exponent, power, logref, flags)


def signal_section(name):
    field = name.encode('utf-8')[:39].ljust(40, b'\0')
    # Hz is linear: its reference is written as 0. Pa in dB keeps 2e-5.
    return field + unit_file('Hz', 8, 0, 1, 0.0, 0) + unit_file('Pa', 13, 0, 1, 2e-5, 1)


def quantise(values):
    v = np.array(values, dtype=np.float32)
    lo, hi = v.min(), v.max()
    a = f32(0) if hi == lo else f32(1) / (hi - lo)
    t = (v - lo) * a * f32(255)
    q = np.trunc(t.astype(np.float64) + 0.5).astype(np.uint8)
    decoded = (hi - lo) * f32(0.003921569) * q.astype(np.float32) + lo
    return q, decoded.astype(np.float32)


def data_section(values, mode, xmin, xmax):
    v = np.array(values, dtype=np.float32)
    lo, hi = (v.min(), v.max()) if len(v) else (f32(0), f32(0))
    if mode == 0:
        payload = v.astype('<f4').tobytes()
    else:
        payload = quantise(values)[0].tobytes()
    return struct.pack('<iIiffff', mode, len(payload), 28 + len(payload), xmin, xmax, lo, hi) + payload


def pair_section(length, pairs, parameter, number, name):
    """Pair-curve section: L u32, 0, n u32, parameter f32, number i32, 20 reserved, 40-byte name,
    X block and Y block of L/2 floats each."""
    half = length // 2
    xs = [p[0] for p in pairs] + [0.0] * (half - len(pairs))
    ys = [p[1] for p in pairs] + [0.0] * (half - len(pairs))
    head = struct.pack('<IIIfi', length, 0, len(pairs), parameter, number) + bytes(20)
    head += name.encode('utf-8')[:39].ljust(40, b'\0')
    return head + struct.pack('<%df' % half, *xs) + struct.pack('<%df' % half, *ys)


PAIRS = [(0.5, 10.0), (1.5, -2.0), (4.0, 7.25)]


def main():
    save('pairs.bin', signal_section('Grenze') + pair_section(8, PAIRS, 1.5, 0x00020001, 'Grenze'))
    save('curve_raw.bin', signal_section('Spektrum') + data_section(VALUES, 0, 0.0, 600.0))
    save('curve_8bit.bin', signal_section('Spektrum') + data_section(VALUES, 1, 0.0, 600.0))
    save('curve_ext.bin', signal_section('Ordnung 2') + data_section(VALUES, 0, 0.0, 600.0)
         + struct.pack('<fff', 12.5, 100.0, 400.0))
    _, decoded = quantise(VALUES)
    with open(os.path.join(HERE, 'curve_reference.txt'), 'w') as f:
        f.write('# 8-bit decoded values (float32 bit patterns)\n')
        f.write('decoded ' + ' '.join('%08x' % struct.unpack('<I', struct.pack('<f', x))[0] for x in decoded) + '\n')
        # numpy.interp over the grid points x_i = x_min + i * dx of the curve above.
        xs = np.arange(len(VALUES), dtype=np.float64) * 100.0
        f.write('# interp: position value\n')
        for x in [-50.0, 0.0, 30.0, 150.0, 250.0, 333.0, 499.0, 500.0, 550.0, 700.0]:
            f.write('interp %r %r\n' % (x, float(np.interp(x, xs, VALUES))))
        f.write('# level sums 10*log10(sum(10**(v/10))) of values i..j\n')
        levels = [60.0, 63.0, 80.0, 41.5, 0.0, 20.0]
        f.write('levels ' + ' '.join(repr(x) for x in levels) + '\n')
        for i, j in [(0, 5), (1, 3), (2, 2), (4, 5)]:
            f.write('levelsum %d %d %r\n' % (i, j, float(10 * np.log10(np.sum(10 ** (np.array(levels[i:j + 1]) / 10))))))

    # Statistics and a histogram of 200 values; classes of the distribution are centred on their
    # grid points: class k of 20 over 0..10 holds values in [k*0.5 - 0.25, k*0.5 + 0.25).
    data = np.random.RandomState(7).normal(5.0, 1.8, 200).clip(0.0, 9.7).astype(np.float32)
    with open(os.path.join(HERE, 'curve_statistics.txt'), 'w') as f:
        f.write('# 200 values (float32 bit patterns), then numpy references\n')
        f.write('values ' + ' '.join('%08x' % struct.unpack('<I', struct.pack('<f', x))[0] for x in data) + '\n')
        d = data.astype(np.float64)
        f.write('mean %r\n' % float(d.mean()))
        f.write('std %r\n' % float(d.std()))
        f.write('rms %r\n' % float(np.sqrt(np.mean(d * d))))
        f.write('levelsum %r\n' % float(10 * np.log10(np.sum(10 ** (d / 10)))))
        edges = -0.25 + 0.5 * np.arange(21)
        counts, _ = np.histogram(d, bins=edges)
        f.write('histogram ' + ' '.join(repr(float(c) * 100.0 / len(d)) for c in counts) + '\n')

    # Comma-separated text of a curve 1.5, 2, -0.25 over 0..3 with name and units, from Python's
    # csv writer; and the same name in Windows-1252 for reading.
    import csv
    rows = [['Ölpumpe'], ['Hz', 'Pa']] + [['%f' % x, '%f' % v] for x, v in [(0, 1.5), (1, 2), (2, -0.25)]]
    for name, encoding in [('curve_export.csv', 'utf-8'), ('curve_cp1252.csv', 'cp1252')]:
        with open(os.path.join(HERE, name), 'w', newline='', encoding=encoding) as f:
            csv.writer(f, lineterminator='\r\n').writerows(rows)

    # Curve-array section: magic, version 1, name length 199, 200-byte name, T unit record,
    # count, T min, T max, T step, T visible min and max, curve record version 2, the curves.
    head = struct.pack('<III', 0xCDEF, 1, 199) + 'Hochlauf'.encode('utf-8').ljust(200, b'\0')
    head += unit_file('Hz', 8, 0, 1, 0.0, 0)
    head += struct.pack('<IfffffI', 2, 1000.0, 2000.0, 500.0, 1000.0, 2000.0, 2)
    for name, values, date in [('K1', [1.0, 2.0, 3.0], 1000.0), ('K2', [4.0, 5.0, 6.0], 2000.0)]:
        head += signal_section(name) + data_section(values, 0, 0.0, 300.0) + struct.pack('<fff', date, 0.0, 300.0)
    save('curve_array.bin', head)


if __name__ == '__main__':
    main()
