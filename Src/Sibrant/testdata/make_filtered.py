#!/usr/bin/python3
"""Reference outputs of the filtered reduction, computed independently with numpy.

The prototype is read from ../DownsamplingPrototype.cpp (half a table, mirrored about its centre
between 3 leading and 19 trailing zeros). For a ratio r the filter has f = int(4440 r / 200 + 0.5)
taps spaced l = 4440 // f apart (h = 4440 - f l left over); output i lies at input position
x = (1 - carry) r + i r, whole = int(x), phase p = x - whole, and sums f - 1 products
    c[a + j l] * in[whole - f // 2 + j],  j = 0 .. f-2, leaving out a + j l >= 4440,
with a = 2 l + h // 2 - rint(p l) (or, for the table-step-later form, a = l + h // 2 -
int(p l + 0.5)), times gain / ((f + h / l) norm) (or gain / ((f - 1 + (4440 - (f - 1) l) / l)
norm)), norm the mean coefficient. Positions and phases are float32 arithmetic as in the code;
the sums are float64. The input sample n (from -2300) is ((37 n + 11) mod 201 - 100) / 100 in
float32. Output lines:
    case <ratio> <carry> <form: 0 nearest phase, 1 table step later> <count> <outputs> <carry after>
    <output value>   (one line per output)
Run from this folder.
"""
import re
import numpy as np

LENGTH, RATIO, HISTORY = 4440, 200.0, 2300
f32 = np.float32

# Ratios: short and long filters, both sides of the per-phase tables' limit, tap counts that
# divide the prototype (h = 0: the last tap of phase 0 lies past its end) and that do not.
CASES = [(1.3, 0.0, 0, 400), (1.78, 0.25, 0, 400), (1.78, 0.25, 1, 400), (3.0, 0.9, 1, 400), (7.77, 0.5, 0, 400),
         (19.99, 0.0, 0, 400), (25.0, 0.1, 0, 400), (50.0, 0.7, 1, 400), (123.4, 0.3, 0, 900), (0.3, 0.0, 0, 100),
         (1.05, 0.6, 0, 7)]


def prototype():
    text = open("../DownsamplingPrototype.cpp").read()
    body = text[text.index("kPrototypeHalf[kPrototypeHalfTaps] = {"):]
    body = body[:body.index("};")]
    half = np.array([float(v) for v in re.findall(r"[-+]?\d\.\d+e[-+]\d+", body)], dtype=np.float32)
    c = np.zeros(LENGTH, dtype=np.float32)
    centre = 3 + len(half) - 1
    for t, v in enumerate(half):
        c[centre - t] = v
        c[centre + 1 + t] = v
    return c


def reduce(c, norm, x_in, ratio, carry, cpp, count):
    r = f32(ratio)
    f = int(f32(f32(LENGTH) * r) / f32(RATIO) + f32(0.5))
    old = f32(carry)
    e = f32(f32(count) / r) + old
    k = int(e)
    after = f32(e - f32(k))
    l, h = LENGTH // f, LENGTH - f * (LENGTH // f)
    if cpp:
        scale = f32(1.0) / f32(f32(f32(f - 1) + f32(f32(LENGTH - (f - 1) * l) / f32(l))) * norm)
    else:
        scale = f32(1.0) / f32(f32(f32(f) + f32(f32(h) / f32(l))) * norm)
    out = []
    start = f32(f32(f32(1.0) - old) * r)
    for i in range(k):
        x = f32(start + f32(f32(i) * r))
        whole = int(x)
        p = f32(x - f32(whole))
        if cpp:
            a = l + h // 2 - int(f32(f32(p * f32(l)) + f32(0.5)))
        else:
            a = 2 * l + h // 2 - int(np.rint(f32(p * f32(l))))
        total = 0.0
        for j in range(f - 1):
            index = a + j * l
            if index >= LENGTH:
                break
            total += float(c[index]) * float(x_in[HISTORY + whole - f // 2 + j])
        out.append(total * float(scale))
    return out, after


def main():
    c = prototype()
    norm = f32(np.sum(c.astype(np.float64)) / LENGTH)
    with open("filtered_reference.txt", "w") as file:
        for ratio, carry, cpp, count in CASES:
            n = np.arange(-HISTORY, count + HISTORY)
            x_in = (((37 * n + 11) % 201 - 100).astype(np.float32) / f32(100.0)).astype(np.float32)
            out, after = reduce(c, norm, x_in, ratio, carry, cpp, count)
            file.write(f"case {ratio} {carry} {cpp} {count} {len(out)} {float(after):.9g}\n")
            for v in out:
                file.write(f"{v:.9g}\n")


if __name__ == "__main__":
    main()
