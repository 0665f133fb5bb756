#!/usr/bin/python3
"""History averages of single values in numpy float32, over fixed histories (oldest first): the
mean (summed newest first, divided by the count), the moving average over the 2 newest entries
and the maximum with its position (of equal values the newer one). Also the track averages of
the example histories {1,2}, {2,3}, {2} (newest first): union mean, mean over common positions
and union maximum. Written beside this script as averages.txt, one line per result: a name and
32-bit patterns in hexadecimal."""
import os
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
f32 = np.float32

# key: [(value, position), ...] oldest first
HISTORIES = {
    'a': [(1.1, 10.0), (2.2, 20.0), (3.3, 30.0), (2.2, 40.0), (0.7, 50.0)],
    'b': [(5.0, 1.0), (5.0, 2.0), (1.0, 3.0)],
}

# Track entries newest first: position -> value.
TRACK = [{1: 0.5, 2: 1.25}, {2: 2.5, 3: 4.0}, {2: 7.75}]


def mean(values):
    total = f32(values[-1])
    for v in reversed(values[:-1]):
        total = f32(total + f32(v))
    return f32(total / f32(len(values)))


def bits(*values):
    return ' '.join('%08x' % np.array([v], dtype=f32).view(np.uint32)[0] for v in values)


def main():
    lines = []
    for key, history in HISTORIES.items():
        values = [v for v, _ in history]
        lines.append('%s_mean %s' % (key, bits(mean(values))))
        lines.append('%s_ma2 %s' % (key, bits(mean(values[-2:]))))
        best = None
        for v, p in reversed(history):  # newest first: strictly larger replaces
            if best is None or f32(v) > f32(best[0]):
                best = (v, p)
        lines.append('%s_max %s' % (key, bits(*best)))

    union = {}
    counts = {}
    for entry in TRACK:
        for p, v in entry.items():
            union[p] = f32(union.get(p, f32(0)) + f32(v)) if p in union else f32(v)
            counts[p] = counts.get(p, 0) + 1
    lines.append('track_mean %s' % bits(*[f32(union[p] / f32(counts[p])) for p in sorted(union)]))
    common = set(TRACK[0])
    for entry in TRACK[1:]:
        common &= set(entry)
    inter = {p: f32(TRACK[0][p]) for p in common}
    for entry in TRACK[1:]:
        for p in common:
            inter[p] = f32(inter[p] + f32(entry[p]))
    lines.append('track_drop %s' % bits(*[f32(inter[p] / f32(len(TRACK))) for p in sorted(inter)]))
    maximum = {}
    for entry in TRACK:
        for p, v in entry.items():
            maximum[p] = max(maximum.get(p, f32(v)), f32(v))
    lines.append('track_max %s' % bits(*[maximum[p] for p in sorted(maximum)]))
    with open(os.path.join(HERE, 'averages.txt'), 'w') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
