#!/usr/bin/python3
"""Writes resample_option0.txt: rows of n points resampled to m points with option 0 of the
curve resampler (each output takes the first input of its group), modelled in float32.

A row's values are v[i] = (7 i mod 13) - 6.5. Each line: n m and the m expected values."""
import numpy as np

F = np.float32


def row(n):
    return np.array([(7 * i) % 13 - 6.5 for i in range(n)], dtype=F)


def option0(src, m):
    n = len(src)
    dst = np.empty(m, dtype=F)
    if n == m:
        return src.copy()
    if m < n:
        s, h, step = F(1) / F(n), F(1) / (F(2) * F(m)), F(1) / F(m)
        a, i, j = F(0), 0, 0
        while i < m and j < n:
            start = j
            while True:
                a = F(a + s)
                j += 1
                if not (j < n and a < h):
                    break
            a = F(a - step)
            dst[i] = src[start]
            i += 1
        dst[i:] = src[-1]
        return dst
    s, u = F(1) / F(n), F(1) / F(m)
    h = F(s / F(2))
    a, used = F(0), 0
    for i in range(n):
        if used >= m:
            break
        start = used
        while True:
            a = F(a + u)
            used += 1
            if not (used < m and a < h):
                break
        a = F(a - s)
        dst[start:used] = src[i]
    dst[used:] = src[-1]
    return dst


def main():
    with open("resample_option0.txt", "w") as out:
        for n, m in [(100, 200), (150, 200), (2048, 4096), (200, 120), (1, 8)]:
            values = option0(row(n), m)
            out.write(f"{n} {m} " + " ".join(f"{float(v):.9g}" for v in values) + "\n")

    # sections.txt: four rows of 50 points over [0, 500) at dates 10, 20, 30, 40, row r holding
    # v[i] + r. The X section at x takes index int(n (x - x0) / (x1 - x0) + 0.5) of every row (kept
    # inside the row); each line: x, that index and the four values.
    with open("sections.txt", "w") as out:
        n, x0, x1 = 50, F(0), F(500)
        rows = [row(n) + F(r) for r in range(4)]
        for x in [F(123), F(0), F(499), F(500)]:
            index = int(np.floor(F(n) * (x - x0) / (x1 - x0) + F(0.5)))
            index = min(max(index, 0), n - 1)
            out.write(f"{float(x):g} {index} " + " ".join(f"{float(r[index]):.9g}" for r in rows) + "\n")


if __name__ == '__main__':
    main()
