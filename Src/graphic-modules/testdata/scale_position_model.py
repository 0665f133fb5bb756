"""The scale grid's pixel-to-value mapping in single precision, with numpy's float32: prints
the rows of the position table (xmin xmax ymin ymax, px py, inside, x y as float.hex and as
nine-digit decimals) for a plot area of 600 x 400 units.

Usage: scale_position_model.py"""
import numpy as np

f = np.float32
CX, CY = 600, 400


def position(xmin, xmax, ymin, ymax, px, py):
    x = f(f(xmin) + f(f(f(xmax) - f(xmin)) / f(CX)) * f(px))
    y = f(f(ymin) + f(f(f(ymax) - f(ymin)) / f(CY)) * f(CY - py))
    inside = xmin <= float(x) <= xmax and ymin <= float(y) <= ymax
    return int(inside), x, y


ROWS = [
    (0, 10, 0, 10, 3, 391),
    (0.1, 0.7, -1, 1, 5, 368),
    (-5, 5, 20, 20000, 14, 391),
    (0, 10, 0, 10, 600, 0),
    (0, 10, 0, 10, 0, 400),
]

for xmin, xmax, ymin, ymax, px, py in ROWS:
    inside, x, y = position(xmin, xmax, ymin, ymax, px, py)
    double_x = f(xmin + (xmax - xmin) / CX * px)
    double_y = f(ymin + (ymax - ymin) / CY * (CY - py))
    print(xmin, xmax, ymin, ymax, px, py, inside, float(x).hex(), float(y).hex(), '%.9g' % x, '%.9g' % y,
          'double:', '%.9g' % double_x, '%.9g' % double_y)
