#!/usr/bin/python3
"""Fits the polynomials of FastMath.h and prints their coefficients and errors in float.

The fit minimises the largest relative error: weighted least squares on Chebyshev points,
the weights raised where the error is large until the ripple is even (Lawson's method).
The coefficients are then rounded to float and the polynomial is evaluated in float by
Horner's scheme, as the kernels do, to measure the error that is left.

The level polynomial is pinned to the exact value at f = 0.25 (the mantissa of 10), and its
first four coefficients are then moved by up to two units in the last place to the choice
that gives the level of 10 as exactly 20 dB and the most powers of ten exactly.
"""
import itertools

import numpy as np

f32 = np.float32


def lawson(func, weight, lo, hi, degree, pin=None, constant=None, rounds=300):
    """pin: x where the polynomial equals func exactly; constant: a fixed constant term."""
    x = np.cos(np.linspace(0, np.pi, 4000)) * (hi - lo) / 2 + (lo + hi) / 2
    y = func(x)
    w = weight(x)
    v = np.vander(x, degree + 1, increasing=True)[:, 1:]
    if pin is not None:
        base = func(np.array([pin]))[0]
        v = v - np.array([pin ** k for k in range(1, degree + 1)])
    else:
        base = constant
    y = y - base
    lw = np.ones_like(x) / len(x)
    for _ in range(rounds):
        sw = np.sqrt(lw) * w
        c, *_ = np.linalg.lstsq(v * sw[:, None], y * sw, rcond=None)
        e = np.abs(w * (y - v @ c))
        lw = lw * e + 1e-300
        lw /= lw.sum()
    if pin is not None:
        base -= sum(c[k - 1] * pin ** k for k in range(1, degree + 1))
    return [f32(k) for k in np.concatenate([[base], c])]


def horner(c, x):
    r = c[-1]
    for k in c[-2::-1]:
        r = f32(r * x) + k
    return r


def level_of(c, x):
    """The kernel's level of x > 0 (reference 1), in float."""
    x = np.asarray(x, dtype=f32)
    bits = x.view(np.int32) - np.int32(0x3f3504f3)
    e = (bits >> 23).astype(f32)
    f = ((bits & 0x7fffff) + 0x3f3504f3).astype(np.int32).view(f32) - f32(1)
    tail = f32(f * horner(c, f))
    return f32(f32(e * f32(6.0205078125)) + f32(f32(e * f32(9.21007796e-05)) + tail))


def main():
    # 20 log10(1 + f) / f on [sqrt(1/2) - 1, sqrt(2) - 1], degree 5
    lo, hi = np.sqrt(0.5) - 1, np.sqrt(2) - 1
    level = lambda f: 20 * np.log10(1 + f) / np.where(f == 0, 1, f) + np.where(f == 0, 20 / np.log(10), 0)
    fitted = lawson(level, lambda f: 1 / level(f), lo, hi, 5, pin=0.25)
    first = np.float32(np.sqrt(0.5)).view(np.int32)
    last = np.float32(np.sqrt(2)).view(np.int32)
    x = np.arange(first, last, dtype=np.int32).view(np.float32)
    want = 20 * np.log10(x.astype(np.float64))
    powers = np.array([10.0 ** k for k in range(-37, 39)], dtype=f32)
    exact = np.array([20.0 * k for k in range(-37, 39)], dtype=f32)
    best = None
    for moves in itertools.product(range(-2, 3), repeat=4):
        c = list(fitted)
        for i, m in enumerate(moves):
            c[i] = (np.array([c[i]], dtype=f32).view(np.int32) + m).view(f32)[0]
        if level_of(c, [10.0])[0] != f32(20):
            continue
        hits = np.sum(level_of(c, powers) == exact)
        error = np.abs(level_of(c, x[::5]).astype(np.float64) - want[::5]).max()
        if best is None or (hits, -error) > best[0]:
            best = ((hits, -error), c)
    c = best[1]
    print("level:", ", ".join("%.9e" % k for k in c))
    got = level_of(c, x).astype(np.float64)
    print("  largest error %.3g dB, relative %.3g; powers of ten exact: %d of %d" % (
        np.abs(got - want).max(), (np.abs(got - want) / np.maximum(np.abs(want), 1e-30)).max(),
        best[0][0], len(powers)))

    # 2^f on [-0.5, 0.5], degree 4, constant term 1
    c = lawson(lambda f: 2 ** f, lambda f: 2 ** -f, -0.5, 0.5, 4, constant=1.0)
    print("exp2:", ", ".join("%.9e" % k for k in c))
    t = np.linspace(-0.5, 0.5, 2000001).astype(f32)
    rel = np.abs(horner(c, t).astype(np.float64) / 2 ** t.astype(np.float64) - 1).max()
    print("  largest relative error %.3g, %.3g dB" % (rel, 10 * np.log10(1 + rel)))


if __name__ == "__main__":
    main()
