#!/usr/bin/env python3
"""Model of the normalisation of identifier filter ranges of a standard CAN source.

Input (argv[1]): a file, one case per line, ranges as "first,last,pass" separated by blanks
("-" for an empty case). Output: one line per case, the normalised ranges in the same form.
"""
import sys

TOP = 0x3FFFFFFF


def normalise(ranges):
    rs = [[min(a, b), max(a, b), p] for a, b, p in ranges]
    rs.sort(key=lambda r: r[0])  # Python's sort is stable
    if not rs:
        return [[0, TOP, True]]
    if rs[0][0] > 0 and not rs[0][2]:
        rs.insert(0, [0, rs[0][0] - 1, True])
    rs[0][0] = 0
    if rs[-1][1] < TOP and not rs[-1][2]:
        rs.append([rs[-1][1] + 1, TOP, True])
    rs[-1][1] = TOP
    # overlaps: the earlier range wins
    kept = [rs[0]]
    for r in rs[1:]:
        if r[0] <= kept[-1][1]:
            continue
        kept.append(r)
    rs = kept
    if rs[-1][1] < TOP:
        if rs[-1][2]:
            rs[-1][1] = TOP
        else:
            rs.append([rs[-1][1] + 1, TOP, True])
    # gaps
    out = [rs[0]]
    for r in rs[1:]:
        a = out[-1]
        if r[0] > a[1] + 1:
            if a[2] and r[2]:
                a[1] = r[1]
                continue
            if a[2]:
                a[1] = r[0] - 1
            elif r[2]:
                r[0] = a[1] + 1
            else:
                out.append([a[1] + 1, r[0] - 1, True])
        out.append(r)
    # equal neighbours
    joined = [out[0]]
    for r in out[1:]:
        if r[2] == joined[-1][2]:
            joined[-1][1] = r[1]
        else:
            joined.append(r)
    return joined


def main():
    with open(sys.argv[1]) as f:
        for line in f:
            line = line.strip()
            ranges = []
            if line != "-":
                for tok in line.split():
                    a, b, p = tok.split(",")
                    ranges.append((int(a), int(b), p == "1"))
            print(" ".join("%d,%d,%d" % (a, b, 1 if p else 0) for a, b, p in normalise(ranges)))


if __name__ == "__main__":
    main()
