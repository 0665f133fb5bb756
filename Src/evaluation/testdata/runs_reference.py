#!/usr/bin/python3
"""Run-length reference of limit exceedances in numpy float32.

Input file: "runs <name>" followed by "a v..." (the values that must not exceed) and "b v..."
(the limit). A run is a maximal stretch of lines with a - b >= 0 that holds at least one line
with a - b > 0; the line that ends it (a - b < 0) belongs to it. Each run reports its peak: the
first line of the largest difference. Output: "runs <name> line..." (nothing after the name when
there is no run).
"""
import sys

import numpy as np

f32 = np.float32


def peaks(a, b):
    d = (np.asarray(a, dtype=f32) - np.asarray(b, dtype=f32)).astype(f32)
    inside = np.concatenate(([False], d >= 0, [False]))
    edges = np.flatnonzero(np.diff(inside.astype(np.int8)))
    out = []
    for start, stop in zip(edges[0::2], edges[1::2]):
        segment = d[start:stop]
        if segment.max() > 0:
            out.append(int(start + np.argmax(segment)))
    return out


def main():
    cases = []
    for fields in (l.split() for l in open(sys.argv[1]) if l.strip()):
        if fields[0] == 'runs':
            cases.append({'name': fields[1]})
        else:
            cases[-1][fields[0]] = [float(x) for x in fields[1:]]
    for case in cases:
        print(' '.join(['runs', case['name']] + [str(p) for p in peaks(case['a'], case['b'])]))


if __name__ == '__main__':
    main()
