#!/usr/bin/python3
"""Reference statistics of a float signal, computed with numpy on strided views.

Writes statistics_reference.txt beside this script: a line "samples N" followed by N float32
values, then "name start step value" lines (step 1 from 0: the whole signal; start 1 step 2:
channel 1 of two channels; start 0 step 3: every third sample).
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    rng = np.random.default_rng(20261217)
    x = (rng.standard_normal(1001) * 3.0 - 0.5).astype(np.float32)
    lines = ['samples %d' % len(x)] + ['%.9g' % v for v in x]
    for start, step in ((0, 1), (1, 2), (0, 3)):
        v = x[start::step].astype(np.float64)
        stats = {
            'Sum': v.sum(),
            'SumSquares': (v * v).sum(),
            'Mean': v.mean(),
            'MeanSquare': (v * v).mean(),
            'RMS': np.sqrt((v * v).mean()),
            'MeanMagnitude': np.abs(v).mean(),
            'MaxMagnitude': np.abs(v).max(),
            'Min': v.min(),
            'Max': v.max(),
        }
        lines += ['%s %d %d %.17g' % (name, start, step, value) for name, value in stats.items()]
    with open(os.path.join(HERE, 'statistics_reference.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
