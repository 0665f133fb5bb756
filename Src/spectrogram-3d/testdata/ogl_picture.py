#!/usr/bin/python3
# Where vertices of a ridge surface land in a 300 x 300 render window, from the fixed-function
# matrices (gluPerspective, gluLookAt, the module's view) in numpy: python3 ogl_picture.py.
import numpy as np

from ogl_surface import surface

W = H = 300
N, K = 32, 8


def ridge():
    return [[float(np.float32(9.0 * np.exp(-((i - 16) / 5.0) ** 2) + 0.5 + 0.5 * r)) for i in range(N)]
            for r in range(K)]


def perspective(fovy, aspect, near, far):
    f = 1.0 / np.tan(np.radians(fovy) / 2)
    return np.array([[f / aspect, 0, 0, 0], [0, f, 0, 0],
                     [0, 0, (far + near) / (near - far), 2 * far * near / (near - far)], [0, 0, -1, 0]])


def look_at(eye, centre, up):
    eye, centre, up = map(np.asarray, (eye, centre, up))
    f = centre - eye
    f = f / np.linalg.norm(f)
    s = np.cross(f, up)
    s = s / np.linalg.norm(s)
    u = np.cross(s, f)
    m = np.identity(4)
    m[0, :3], m[1, :3], m[2, :3] = s, u, -f
    t = np.identity(4)
    t[:3, 3] = -eye
    return m @ t


def translate(x, y, z):
    m = np.identity(4)
    m[:3, 3] = (x, y, z)
    return m


def rotate(angle, axis):
    c, s = np.cos(np.radians(angle)), np.sin(np.radians(angle))
    m = np.identity(4)
    i, j = [(1, 2), (2, 0), (0, 1)][axis]
    m[i, i], m[i, j], m[j, i], m[j, j] = c, -s, s, c
    return m


def scale(x, y, z):
    return np.diag([x, y, z, 1.0])


def view(t, r, s):
    return translate(*t) @ rotate(r[0], 0) @ rotate(r[1], 1) @ rotate(r[2], 2) @ scale(*s)


def pixel(matrix, p):
    clip = matrix @ np.array([p[0], p[1], p[2], 1.0])
    ndc = clip[:3] / clip[3]
    x = (ndc[0] + 1) / 2 * W
    y = (ndc[1] + 1) / 2 * H
    return int(np.floor(x)), H - 1 - int(np.floor(y))


if __name__ == '__main__':
    projection = perspective(45, 1.0, 0.1, 200) @ look_at((0, 0, 10), (0, 0, 0), (0, 1, 0))
    scenes = {
        # 2D: the module's own view; 3D: the view page's reset turned to look from above (no
        # part of the ridge hides another).
        0: (True, view((-2.465, -2.465, 4.0), (90, 90, 0), (4.93, 0.0001, 4.93))),
        1: (False, view((0, 0, 0), (70, 300, 0), (2, 2, 2))),
    }
    with open('ogl_picture.txt', 'w') as f:
        for key, (flat, model) in scenes.items():
            # Windows x 0 .. 320 step 40, values 0 .. 10 step 2, z 10 .. 80 step 10.
            rows = surface(ridge(), 0.0, 10.0, 10.0, 80.0, (0.0, 0.0, 10.0), (1 / 320, 1 / 10, 1 / 70), flat)
            for r in (3, 4, 5, 6):
                for i in range(5, 28, 3):
                    v = rows[r - 1][i]
                    x, y = pixel(projection @ model, v[:3])
                    f.write('%d %d %d %d %d\n' % (key, r, i, x, y))
