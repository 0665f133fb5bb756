#!/usr/bin/env python3
"""Independent version of the axis label rules. Argument: cases separated by ';', each
'start exponent mantissa divisions degree' (degree 1: the unit is an angle). Prints per case
one line: the start label and the tick labels, separated by '|'."""
import math
import sys

THIN_SPACE = '\u2009'


def factor_decimals(e, m):
    d = -e if e < 0 else 0
    factor, t = 1.0, 0
    scaled = False
    for limit, f, k in ((12, 1e12, 4), (9, 1e9, 3), (6, 1e6, 2), (3, 1e3, 1)):
        if d >= limit:
            factor, t, d, scaled = f, -k, d - limit, True
            break
    if not scaled:
        for limit, f, k in ((12, 1e12, 4), (9, 1e9, 3), (6, 1e6, 2), (3, 1e3, 1)):
            if e >= limit:
                factor, t = 1.0 / f, k
                break
    # the shown step is m times a power of ten: one decimal whenever that power is 1 or less
    if m in (1.5, 1.2) and (e <= 0 or (e % 3 == 0 and e <= 12)):
        d += 1
    return factor, t, d


def number(v, d, suffix=''):
    if d > 0:
        return '%*.*f%s' % (d + 3, d, v, suffix)
    n = int(math.floor(abs(v) + 0.5)) * (-1 if v < 0 else 1)
    if n <= 10000:
        return '%d%s' % (n, suffix)
    # one separator before the last three digits, positive numbers only
    return '%d%s%03d%s' % (n // 1000, THIN_SPACE, n % 1000, suffix)


def labels(start, e, m, n, degree):
    factor, t, d = factor_decimals(e, m)
    power = 10.0 ** e if e >= 0 else 1.0 / 10.0 ** -e
    step = power * m
    suffix = '\u00b0' if degree and t == 0 else ''
    out = [number(start * factor, d, suffix)]
    for i in range(n - 1):
        out.append(number(((i + 1) * step + start) * factor, d, suffix))
    return out


def main():
    for case in sys.argv[1].split(';'):
        start, e, m, n, degree = case.split()
        print('|'.join(labels(float(start), int(e), float(m), int(n), int(degree))))


main()
