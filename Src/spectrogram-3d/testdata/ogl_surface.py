#!/usr/bin/python3
# The six colour maps of the OpenGL surface and the rows of a small surface, written as
# references for the tests: python3 ogl_surface.py (run in this folder).
import numpy as np

# Rows 0 ... 32 of StandardHell, Gold, Ocean, Temperature (red, green, blue).
TABLES = [
    [(160, 160, 164), (255, 150, 130), (255, 130, 90), (255, 100, 50), (250, 80, 0), (240, 60, 0), (230, 50, 0), (220, 90, 0), (205, 120, 0), (200, 170, 0), (190, 200, 0), (150, 200, 30), (120, 200, 50), (90, 200, 50), (75, 215, 50), (25, 230, 60), (0, 230, 100), (0, 215, 135), (0, 200, 155), (0, 185, 175), (0, 170, 195), (0, 155, 210), (0, 140, 220), (0, 125, 230), (0, 110, 240), (0, 90, 230), (0, 70, 215), (0, 30, 200), (0, 0, 180), (20, 0, 160), (50, 0, 130), (40, 0, 100), (30, 0, 80)],
    [(0, 0, 128), (255, 255, 200), (255, 255, 150), (255, 250, 100), (255, 240, 50), (255, 230, 0), (255, 215, 0), (255, 200, 0), (250, 185, 0), (250, 170, 0), (247, 155, 0), (243, 140, 0), (240, 130, 0), (235, 120, 0), (230, 110, 0), (223, 95, 0), (217, 70, 0), (210, 30, 0), (200, 0, 0), (190, 0, 0), (180, 0, 0), (165, 0, 0), (150, 0, 0), (135, 0, 0), (120, 0, 0), (105, 0, 0), (90, 0, 0), (80, 20, 20), (70, 30, 30), (60, 40, 40), (40, 30, 30), (20, 20, 20), (0, 0, 0)],
    [(100, 0, 0), (60, 230, 120), (50, 230, 100), (40, 220, 80), (20, 215, 50), (0, 210, 0), (0, 205, 0), (0, 195, 0), (0, 185, 50), (0, 170, 90), (0, 155, 110), (0, 140, 120), (0, 130, 120), (0, 120, 130), (0, 110, 140), (0, 100, 150), (0, 100, 160), (0, 90, 170), (0, 80, 180), (0, 70, 170), (0, 70, 160), (0, 60, 150), (0, 50, 140), (0, 40, 130), (0, 30, 120), (0, 20, 110), (0, 20, 100), (0, 20, 90), (0, 10, 80), (0, 0, 70), (0, 0, 50), (0, 0, 30), (0, 0, 0)],
    [(128, 128, 128), (255, 255, 255), (245, 245, 255), (225, 225, 250), (200, 210, 250), (190, 200, 250), (175, 180, 250), (160, 165, 250), (140, 145, 250), (120, 125, 250), (100, 100, 250), (70, 100, 240), (30, 100, 230), (0, 100, 220), (30, 100, 200), (80, 100, 200), (100, 100, 200), (150, 100, 200), (170, 100, 180), (180, 100, 180), (180, 100, 170), (190, 100, 160), (200, 90, 140), (200, 80, 120), (200, 40, 100), (210, 0, 90), (210, 0, 80), (200, 0, 60), (180, 0, 40), (140, 0, 0), (100, 0, 0), (50, 0, 0), (0, 0, 0)],
]


def colour(m, x):
    x = np.float32(x)
    v = float(x)
    if m == 0:
        r = int(np.trunc((v - 0.666666) * 3 * 255)) if v > 0.666666 else 0
        g = int(np.trunc((v - 0.1) * 1.25 * 255)) if 0.1 < v < 0.9 else 5
        if v > 0.95:
            b = int(np.trunc((v - 0.95) * 800))
        elif v < 0.5:
            b = int(np.trunc(2 * v * 255))
        else:
            b = 0
        if r + g + b < 5:
            b = 5
        return (r, g, b)
    if 1 <= m <= 4:
        row = int(np.clip(np.trunc(32 - 31 * v - 1.5), 1, 32))
        return TABLES[m - 1][row]
    grey = int(np.trunc(v * 255))
    return (grey, grey, grey)


def normalise(v, minimum, scale):
    v = np.float32(v)
    if np.isnan(v):
        return np.float32(0)
    return np.float32(min(np.float32(max(v - np.float32(minimum), np.float32(0))) * np.float32(scale), np.float32(1)))


def surface(values, x0, dx, z0, z1, vis, scales, flat):
    """Rows 1 ... K of the surface: per vertex x, y, z, normal, colour index 0 map."""
    k = len(values)
    n = len(values[0])
    sx, sy, sz = scales
    vx, vy, vz = vis
    rows = []
    for r in range(1, k + 1):
        c = r - 1
        p = max(c - 1, 0)
        nx_ = c + 1 if c + 1 < k else None

        def fill(curve):
            a = [np.float32(0)] * (n + 2)
            for i in range(n):
                a[i + 1] = normalise(curve[i], vy, sy)
            a[0] = a[1]
            a[n + 1] = a[n]
            return a
        prev, cur = fill(values[p]), fill(values[c])
        nxt = fill(values[nx_]) if nx_ is not None else cur
        if k > 1:
            z = np.float32(r - 1) * np.float32(z1 - z0) * np.float32(sz) / np.float32(k - 1) + np.float32(z0 - vz) * np.float32(sz)
        else:
            z = np.float32(z0 - vz) * np.float32(sz)
        row = []
        for i in range(1, n + 1):
            x = np.float32(i - 1) * np.float32(dx) * np.float32(sx) + np.float32(x0 - vx) * np.float32(sx)
            y = 0.0 if flat else cur[i]
            pv = 0.0 if flat else prev[i]
            nv = 0.0 if flat else nxt[i]
            normal = np.array([-2 * (cur[i + 1] - cur[i - 1]), 4.0, -2 * (nv - pv)], dtype=np.float64)
            normal /= np.linalg.norm(normal)
            row.append((float(x), float(y), float(z), *normal, *colour(0, cur[i])))
        rows.append(row)
    return rows


if __name__ == '__main__':
    with open('ogl_colour_maps.txt', 'w') as f:
        for m in range(6):
            for j in range(1001):
                x = np.float32(j) / np.float32(1000)
                f.write('%d %.9g %d %d %d\n' % (m, x, *colour(m, x)))
    # 4 curves of 6 points over [0, 600), rows at 10 ... 40; values (7 i mod 13) + 3 row, one NaN.
    values = [[float((7 * i) % 13 + 3 * r) for i in range(6)] for r in range(4)]
    values[2][3] = float('nan')
    with open('ogl_surface.txt', 'w') as f:
        for flat in (0, 1):
            # Windows as the module's test sets them: x 0 .. 600 step 100, values 0 .. 20 step 5,
            # z 10 .. 40 step 10; ticks 6, 4, 3.
            rows = surface(values, 0.0, 100.0, 10.0, 40.0, (0.0, 0.0, 10.0),
                           (1 / 600, 1 / 20, 1 / 30), flat)
            for r, row in enumerate(rows, start=1):
                for i, v in enumerate(row):
                    f.write('%d %d %d %s\n' % (flat, r, i, ' '.join('%.9g' % e for e in v)))
