"""A model of the plot's rule for a selected pair list, checked against the plot's decisions.

Usage: selection_model.py JSON   prints "ok" or the first decision that differs.

JSON: "lists": [{"x": [...], "y": [...], "sorted": 1 ascending, -1 descending, 0 not}],
"cases": [[list index, x1, x2, y1 (upper), y2 (lower), decision], ...].
A list is selected when a pair lies in the rectangle, or, when sorted, the midpoint between two
neighbouring pairs with the value interpolated there does."""
import json
import struct
import sys


def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


def selected(lst, x1, x2, y1, y2):
    xs, ys = [f32(v) for v in lst['x']], [f32(v) for v in lst['y']]

    def inside(x, y):
        return x1 <= x <= x2 and y2 <= y <= y1

    if any(inside(x, y) for x, y in zip(xs, ys)):
        return True
    if not lst['sorted']:
        return False
    for i in range(1, len(xs)):
        m = f32((xs[i - 1] + xs[i]) / 2)
        # Linear between the neighbours (the midpoint lies between them).
        v = ys[i - 1] + (m - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])
        if inside(m, v):
            return True
    return False


def main(spec):
    for index, x1, x2, y1, y2, decision in spec['cases']:
        model = selected(spec['lists'][index], x1, x2, y1, y2)
        if model != bool(decision):
            return 'list %d, x %g..%g, y %g..%g: plot says %d, model %d' % (index, x1, x2, y2, y1, decision, model)
    return 'ok'


if __name__ == '__main__':
    print(main(json.loads(sys.argv[1])))
