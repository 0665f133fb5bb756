"""An independent model of the axis autoscaler in single precision: every operation is done in
double and rounded to float with struct, which gives the float result for +, -, *, /.

Usage: autoscaler_model.py SEED COUNT
Checks the documented examples first (exits 1 naming the first that fails), then prints COUNT
lines for random ranges, each with float.hex values separated by blanks:
  a b n  step lo hi  fstep flo fhi  dlo dhi dstep
(SetAreaAndScaling and SetFinerAreaAndScaling with step, lo, hi starting at 7, -7, 7;
DivideInterval of a..b into n steps)."""
import math
import random
import struct
import sys

INT_LIMIT = 2147483648.0


def f(x):
    try:
        return struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def span_of(a, b):
    span = f(b - a) if b > a else f(a - b)
    return span if math.isfinite(span) else 0.0


def store(value, step):
    return value if math.isfinite(value) and value > 0 else step


def normalised(span, low, high):
    factor = 1.0
    if span == 0:
        return span, factor
    while span >= high:
        span, factor = f(span / 10), f(factor * 10)
    while span < low:
        span, factor = f(span * 10), f(factor / 10)
    return span, factor


def set_scaling(a, b, step):
    span, factor = normalised(span_of(a, b), 5, 50)
    if span == 0:
        return step
    mantissa = 5.0 if span >= 20 else 2.0 if span >= 10 else 1.0
    return store(f(mantissa * factor), step)


def set_finer_scaling(a, b, step):
    span, factor = normalised(span_of(a, b), 8, 80)
    if span == 0:
        return step
    if span > 50:
        mantissa = 8.0
    elif span >= 30:
        mantissa = 5.0
    elif span >= 20:
        mantissa = 3.0
    elif span >= 15:
        mantissa = 2.0
    elif span >= 10:
        mantissa = 1.5
    else:
        mantissa = 1.0
    return store(f(mantissa * factor), step)


def truncated(value, step):
    q = f(value / step)
    if not math.isfinite(q) or q >= INT_LIMIT or q < -INT_LIMIT:
        return None
    return f(float(int(q)))


def set_area(a, b, step, lo, hi):
    if not (math.isfinite(a) and math.isfinite(b) and math.isfinite(step)) or step == 0:
        return lo, hi
    low, high = (a, b) if b > a else (b, a)
    tl, th = truncated(low, step), truncated(high, step)
    if tl is None or th is None:
        return lo, hi
    new_lo = f(step * tl)
    if low < 0:
        new_lo = f(new_lo - step)
    new_hi = f(step * th)
    if high >= 0:
        new_hi = f(new_hi + step)
    return new_lo, new_hi


def area_and_scaling(a, b, step, lo, hi, finer=False):
    step = (set_finer_scaling if finer else set_scaling)(a, b, step)
    lo, hi = set_area(a, b, step, lo, hi)
    return step, lo, hi


def divide_interval(lo, hi, n):
    if n == 0 or not lo < hi:
        return lo, hi, 1.0
    d = f(f(hi - lo) / f(float(n)))
    if not math.isfinite(d) or d == 0:
        return lo, hi, 1.0
    factor = 1.0
    while d > 10:
        d, factor = f(d / 10), f(factor * 10)
    while d <= 1:
        d, factor = f(d * 10), f(factor / 10)
    m = float(math.ceil(d))
    new_lo = f(float(math.floor(f(f(lo / factor) / m))) * m)
    new_hi = f(f(f(float(n)) * m) + new_lo)
    step = f(m * factor)
    if not (math.isfinite(f(new_lo * factor)) and math.isfinite(f(new_hi * factor)) and step > 0):
        return lo, hi, 1.0
    return f(new_lo * factor), f(new_hi * factor), step


def check_examples():
    examples = [
        ('SetScaling(0, 7.3)', set_scaling(0, f(7.3), 0), 1),
        ('SetScaling 15', set_scaling(0, 15, 0), 2),
        ('SetScaling 100', set_scaling(0, 100, 0), 20),
        ('SetScaling 0.5', set_scaling(0, 0.5, 0), f(0.1)),
        ('area 0..7.3', set_area(0, f(7.3), 1, 0, 0), (0, 8)),
        ('SetAreaAndScaling(-3, 12)', area_and_scaling(-3, 12, 0, 0, 0), (2, -4, 14)),
        ('SetAreaAndScaling(250, 0)', area_and_scaling(250, 0, 0, 0, 0), (50, 0, 300)),
        ('SetFinerScaling 7.3', set_finer_scaling(0, f(7.3), 0), f(0.8)),
        ('SetFinerScaling 100', set_finer_scaling(0, 100, 0), 15),
        ('SetFinerScaling 20', set_finer_scaling(0, 20, 0), 3),
        ('SetFinerAreaAndScaling(0, 10)', area_and_scaling(0, 10, 0, 0, 0, True), (1.5, 0, 10.5)),
        ('SetAreaAndScaling(0, 10)', area_and_scaling(0, 10, 0, 0, 0), (2, 0, 12)),
        ('SetAreaAndScaling(5, 5)', area_and_scaling(5, 5, 3, 0, 0), (3, 3, 6)),
        ('SetAreaAndScaling(-10, -2)', area_and_scaling(-10, -2, 0, 0, 0), (1, -11, -2)),
        ('area -10 step 5', set_area(-10, 1, 5, 0, 0)[0], -15),
        ('area -7 step 5', set_area(-20, -7, 5, 0, 0)[1], -5),
        ('DivideInterval(3, 10, 2)', divide_interval(3, 10, 2), (0, 8, 4)),
        ('DivideInterval(0.5, 10, 5)', divide_interval(0.5, 10, 5), (0, 10, 2)),
        ('DivideInterval(-7, 13, 4)', divide_interval(-7, 13, 4), (-10, 10, 5)),
        ('DivideInterval n 0', divide_interval(3, 10, 0), (3, 10, 1)),
        ('DivideInterval empty', divide_interval(4, 4, 3), (4, 4, 1)),
    ]
    for name, got, want in examples:
        if got != want:
            print('example fails: %s gives %r, not %r' % (name, got, want))
            sys.exit(1)


def random_end(rng):
    magnitude = 10.0 ** rng.uniform(-6, 6)
    return f(magnitude if rng.random() < 0.5 else -magnitude)


def main(seed, count):
    check_examples()
    rng = random.Random(seed)
    for _ in range(count):
        a = random_end(rng)
        kind = rng.random()
        if kind < 0.4:
            b = random_end(rng)
        elif kind < 0.95:
            b = f(a + f(rng.uniform(-1, 1) * 10.0 ** rng.uniform(-6, 6)))
        else:
            b = a
        n = rng.randint(0, 12)
        step, lo, hi = area_and_scaling(a, b, 7.0, -7.0, 7.0)
        fstep, flo, fhi = area_and_scaling(a, b, 7.0, -7.0, 7.0, True)
        dlo, dhi, dstep = divide_interval(a, b, n)
        print(' '.join([a.hex(), b.hex(), str(n)] + [v.hex() for v in (step, lo, hi, fstep, flo, fhi, dlo, dhi, dstep)]))


if __name__ == '__main__':
    main(int(sys.argv[1]), int(sys.argv[2]))
