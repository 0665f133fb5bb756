"""A model of the text-box grid's sorting into rows and columns and of the group operations,
checked against what the grid and its groups did.

Usage: grid_model.py JSON   prints "ok" or the first result that differs.

JSON: "sorts": [{"tolerance": t, "cells": [[x, y, w, h], ...], "rows": [[cell index, ...], ...],
"cols": [...]}] with the groups in number order and their members in member order;
"ops": [{"row": true for a row, "op": "Verteilen", "MaxGroesse", "Halbieren1" (first halves) or
"Halbieren2", "boxes": [[x, y, w, h], ...], "result": [[x, y, w, h], ...]}].
A group's reference is its first candidate's edge (top for a row, left for a column); every
candidate within the tolerance of it, bounds included, joins; rows are numbered by their top,
columns by their left edge."""
import json
import struct
import sys


def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


def groups(cells, tolerance, row):
    edge = 1 if row else 0
    order = 0 if row else 1
    candidates = sorted(range(len(cells)), key=lambda i: cells[i][order])
    made = []
    tol = f32(tolerance)
    while candidates:
        reference = cells[candidates[0]][edge]
        members = [i for i in candidates if reference - tol <= cells[i][edge] <= reference + tol]
        candidates = [i for i in candidates if i not in members]
        made.append(members)
    made.sort(key=lambda members: min(cells[i][edge] for i in members))
    return made


def operate(op, row, boxes):
    boxes = [list(b) for b in boxes]
    a, size = (0, 2) if row else (1, 3)
    if op == 'Verteilen':
        start = min(b[a] for b in boxes)
        step = sum(b[size] for b in boxes) / len(boxes)
        place = start
        for b in boxes:
            b[a] = f32(place)
            place += step
    elif op == 'MaxGroesse':
        o, osize = (1, 3) if row else (0, 2)
        low = min(b[o] for b in boxes)
        high = max(f32(b[o] + b[osize]) for b in boxes)
        for b in boxes:
            b[o] = low
            b[osize] = f32(high - low)
        for b, nxt in zip(boxes, boxes[1:]):
            b[size] = f32(nxt[a] - b[a])
    else:
        o, osize = (1, 3) if row else (0, 2)
        for b in sorted(boxes, key=lambda b: b[a]):
            half = f32(b[osize] / 2)
            if op == 'Halbieren2':
                b[o] = f32(b[o] + half)
            b[osize] = half
    return boxes


def main(text):
    data = json.loads(text)
    for n, case in enumerate(data['sorts']):
        cells = [[f32(v) for v in c] for c in case['cells']]
        for key, row in (('rows', True), ('cols', False)):
            expected = groups(cells, case['tolerance'], row)
            if expected != case[key]:
                print('sort %d %s: model %s, grid %s' % (n, key, expected, case[key]))
                return
    for n, case in enumerate(data['ops']):
        boxes = [[f32(v) for v in b] for b in case['boxes']]
        expected = operate(case['op'], case['row'], boxes)
        for b, got in zip(expected, case['result']):
            if any(abs(x - y) > 1e-5 for x, y in zip(b, got)):
                print('op %d %s: model %s, group %s' % (n, case['op'], expected, case['result']))
                return
    print('ok')


if __name__ == '__main__':
    main(sys.argv[1])
