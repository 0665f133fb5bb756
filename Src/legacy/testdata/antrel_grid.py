"""The common grid of curve-array statistics, shared by the reference writers: the latest start,
the midpoints between neighbouring dates of the arrays, the earliest end."""
import numpy as np

f32 = np.float32


def intervals(sections):
    lo = max(s[0] for s in sections)
    hi = min(s[-1] for s in sections)
    cursor = [0] * len(sections)
    grid = []
    while True:
        grid.append(lo)
        best, g, found = hi, f32(0), False
        for e, s in enumerate(sections):
            while cursor[e] + 1 < len(s) and s[cursor[e]] < lo:
                cursor[e] += 1
            c = cursor[e]
            if c + 1 < len(s) and s[c + 1] < best:
                best, g, found = s[c + 1], s[c], True
        if not found:
            break
        nxt = f32(f32(g + best) / f32(2))
        if nxt == lo:
            break
        lo = nxt
    grid.append(hi)
    return grid
