#!/usr/bin/python3
"""Independent layout of the manual control pane's nine buttons, in float32 like the pane.

Arguments: sizes as "CXxCY". Prints one line per size: cx cy arrangement button-width
button-height wide captions font, then "x,y" of buttons 0 to 8.
"""
import sys

import numpy as np

f32 = np.float32


def plan(cx, cy):
    fx, fy = f32(cx), f32(cy)
    ratio = fx / fy
    if ratio > f32(5.0):
        return "row", fx / f32(9.0), fy, True, [[0, 1, 2, 3, 4, 5, 6, 7, 8]]
    if ratio > f32(3.0):
        return "two-rows", fx * f32(0.2), fy * f32(0.5), True, [[0, 1, 2, 3], [4, 5, 6, 7, 8]]
    if ratio > f32(1.0):
        return "grid", fx * f32(0.33333), fy * f32(0.33333), True, [[0, 4, 5], [1, 2, 3], [6, 7, 8]]
    if ratio > f32(0.35):
        return "two-columns", fx * f32(0.5), fy * f32(0.2), False, [[0, 1, 4, 6], [2, 3, 5, 7, 8]]
    return "column", fx, fy / f32(9.0), False, [[0, 1, 2, 3, 4, 5, 6, 7, 8]]


def trunc(v):
    return int(np.trunc(v))


def look(bw, bh):
    wide = bw > (5 * bh) // 2
    captions = not (wide and bw < 80) and not ((not wide) and (bh < 60 or bw < 60))
    font = 2 if (bh > 90 and bw > 125) else 1 if (bh > 75 and bw > 80) else 0
    return wide, captions, font


def layout(cx, cy):
    if cx < 10 or cy < 10:
        return "%d %d none" % (cx, cy)
    name, w, h, by_rows, lines = plan(cx, cy)
    mx, my = trunc(w * f32(0.1)), trunc(h * f32(0.1))
    bw, bh = trunc(w) - 2 * mx, trunc(h) - 2 * my
    pos = [None] * 9
    x, y = f32(mx), f32(my)
    for line in lines:
        for b in line:
            pos[b] = (trunc(x), trunc(y))
            if by_rows:
                x = f32(x + w)
            else:
                y = f32(y + h)
        if by_rows:
            x, y = f32(mx), f32(y + h)
        else:
            x, y = f32(x + w), f32(my)
    wide, captions, font = look(bw, bh)
    return "%d %d %s %d %d %d %d %d %s" % (cx, cy, name, bw, bh, int(wide), int(captions), font,
                                            " ".join("%d,%d" % p for p in pos))


def main():
    for size in sys.argv[1:]:
        cx, cy = (int(v) for v in size.split("x"))
        print(layout(cx, cy))


if __name__ == "__main__":
    main()
