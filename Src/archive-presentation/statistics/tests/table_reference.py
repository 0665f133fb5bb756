#!/usr/bin/python3
"""The statistics wizard's text table built independently, and read back by fixed widths.

table_reference.py FILE MASK HEADING reads FILE: a first line of the 12 column titles, then one
line per characteristic, tab-separated: shown (0 or 1), name, type filter, bench filter, the five
key texts, mean, sd, minimum, maximum (as "%.9g" of the float). It prints the table text the
wizard must build (text columns "%-Ns " as wide as their longest text, the titles too with the
heading; numbers "%10g "), then a line "--", then each table line split by the column widths
into its stripped fields, tab-separated.
"""
import sys


def main(path, mask, heading):
    lines = open(path, encoding='utf-8').read().split('\n')
    titles = lines[0].split('\t')
    rows = [line.split('\t') for line in lines[1:] if line]
    widths = [len(t) if heading else 0 for t in titles]
    for row in rows:
        for i in range(8):
            widths[i] = max(widths[i], len(row[1 + i]))
    for i in range(8, 12):
        widths[i] = 10
    cols = [i for i in range(12) if mask & (1 << i)]
    out = []
    if heading:
        out.append(''.join('%-*s ' % (widths[i], titles[i]) for i in cols))
    for row in rows:
        if row[0] != '1':
            continue
        cells = []
        for i in cols:
            if i < 8:
                cells.append('%-*s ' % (widths[i], row[1 + i]))
            else:
                cells.append('%*g ' % (widths[i], float(row[1 + i])))
        out.append(''.join(cells))
    print('\n'.join(out))
    print('--')
    for line in out:
        fields, at = [], 0
        for i in cols:
            fields.append(line[at:at + widths[i]].strip())
            at += widths[i] + 1
        print('\t'.join(fields))


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3] == '1')
