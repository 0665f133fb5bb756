#!/usr/bin/python3
# Where the 3D view's tick labels and axis names are drawn: the model-view matrix (row-major,
# column vectors) at each text for every label-position flag combination and both orientations,
# with ticks x 2, y 3, z 1: python3 ogl_labels.py.
import itertools

import numpy as np


def T(x, y, z):
    m = np.identity(4)
    m[:3, 3] = (x, y, z)
    return m


def R(angle, axis):
    c, s = np.cos(np.radians(angle)), np.sin(np.radians(angle))
    m = np.identity(4)
    i, j = {'x': (1, 2), 'y': (2, 0), 'z': (0, 1)}[axis]
    m[i, i], m[i, j], m[j, i], m[j, j] = c, -s, s, c
    return m


def S(k):
    return np.diag([k, k, k, 1.0])


F = T(0, 0, -0.2) @ R(180, 'x')
TX, TY, TZ = 2, 3, 1


def row(base, length, n, flag):
    out = []
    for i in range(n + 1):
        m = base @ T(i * length / n, 0, 0) if n > 0 else base
        m = m @ (R(-90, 'x') @ R(-90, 'z') @ T(-0.2, 0, 0) if flag else R(90, 'y') @ R(-90, 'x'))
        out.append(m @ S(0.1))
    return out


def scene(lx, ly, lz, o):
    texts = []
    x = {(0, 0): T(0, 0, 1.3), (0, 1): np.identity(4), (1, 0): T(0, 1, 1.1) @ R(180, 'x'),
         (1, 1): T(0, 1, -0.2) @ R(180, 'x')}[(ly, lz)]
    if o == 0:
        x = x @ F
    texts += row(x, 1.0, TX, lx)
    z = {(0, 0): T(1.1, 0, 0), (0, 1): T(1.3, 1, 0) @ R(180, 'z'), (1, 0): T(-0.3, 0, 0),
         (1, 1): T(-0.1, 1, 0) @ R(180, 'z')}[(lx, ly)] @ R(-90, 'y')
    if o == 0:
        z = z @ F
    texts += row(z, 1.0, TZ, lz)
    y = {(0, 0): T(0, 1, 1.3), (0, 1): T(0, 1, 0), (1, 0): T(-0.3, 1, 0) @ R(-90, 'y'),
         (1, 1): T(1, 1, -0.2) @ R(180, 'y')}[(lx, lz)] @ R(-90, 'z')
    if o == 0:
        y = y @ T(0, 0, -0.2) @ R(-180, 'x')
    texts += row(y, (TY - 1) / TY, TY - 1, ly)
    # Axis names.
    xu = {(1, 0): R(180, 'y') @ R(180, 'x') @ T(-1, -1, 0), (0, 1): R(180, 'y') @ T(-1, 0, -1),
          (1, 1): R(180, 'y') @ R(180, 'z') @ T(0, -1, -1)}.get((ly, lz), np.identity(4)) @ T(0.4, 0, 1.5)
    xu = xu @ (R(-90, 'x') if o == 1 else R(90, 'x') @ R(180, 'z'))
    texts.append(xu @ S(0.15))
    zu = {(1, 0): R(180, 'y') @ T(-1, 0, -1), (0, 1): R(180, 'x') @ T(0, -1, -1),
          (1, 1): R(180, 'z') @ T(-1, -1, 0)}.get((lx, ly), np.identity(4)) @ T(1.5, 0, 0.6)
    zu = zu @ R(-90 if o == 1 else 90, 'x') @ R(90, 'z')
    texts.append(zu @ S(0.15))
    yu = {(1, 0): R(-90, 'y') @ T(0, 0, -1), (0, 1): R(180, 'x') @ T(0, -1, -1),
          (1, 1): R(180, 'y') @ T(-1, 0, -1)}.get((lx, lz), np.identity(4)) @ T(0, 0.6, 1.5)
    yu = yu @ (R(90, 'y') if o == 1 else R(-90, 'y') @ R(180, 'z')) @ R(-90, 'z')
    texts.append(yu @ S(0.15))
    return texts


if __name__ == '__main__':
    with open('ogl_labels.txt', 'w') as f:
        for (lx, ly, lz), o in itertools.product(itertools.product((0, 1), repeat=3), (0, 1)):
            for k, m in enumerate(scene(lx, ly, lz, o)):
                f.write('%d %d %d %d %d %s\n' % (lx, ly, lz, o, k, ' '.join('%.9g' % v for v in m.flatten())))
