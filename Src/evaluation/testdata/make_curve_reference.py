#!/usr/bin/python3
"""Curve arithmetic in numpy float32: v = f*v + (1-f)*c, v = f*v + (1-f)*c^2, v += c, v / d and
the element maximum, over fixed inputs. One line per case: the name, then the 32-bit patterns of
the results in hexadecimal. Written beside this script as curve_arithmetic.txt."""
import os
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
f32 = np.float32

V = np.array([1.0, -2.5, 3.25, 1e-3, 7.0, 123456.7, -0.1, 0.0], dtype=f32)
C = np.array([0.5, 4.0, -1.75, 2e-3, 7.0, -98765.4, 0.3, -5.0], dtype=f32)


def weighted(v, c, f):
    f = f32(f)
    return (f * v + (f32(1) - f) * c).astype(f32)


def squared(v, c, f):
    f = f32(f)
    return (f * v + (f32(1) - f) * (c * c)).astype(f32)


def divide(v, d):
    d = f32(d)
    if d == 0:
        return np.zeros_like(v)
    return (v * (f32(1) / d)).astype(f32)


CASES = [
    ('add_data_0.3', weighted(V, C, 0.3)),
    ('add_data_1', weighted(V, C, 1.0)),
    ('add_data_0', weighted(V, C, 0.0)),
    ('add_squared_0.7', squared(V, C, 0.7)),
    ('sum', (V + C).astype(f32)),
    ('divide_3', divide(V, 3.0)),
    ('divide_0', divide(V, 0.0)),
    ('maximum', np.maximum(V, C)),
]

with open(os.path.join(HERE, 'curve_arithmetic.txt'), 'w') as out:
    for name, values in CASES:
        out.write(name + ' ' + ' '.join('%08x' % v for v in values.view(np.uint32)) + '\n')
