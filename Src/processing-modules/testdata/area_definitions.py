"""Spectrogram area definitions, parsed and expanded into rectangles as the definition grammar
says, independently of the C++ parser. Order sources are given on the command line with the base
order and speed ratio the parameter data give them.

usage: area_definitions.py IN OUT DEFINITION SECTION EXTENT1 EXTENT2 [NAME=BASE:RATIO ...]
OUT receives: valid, log, number of rectangles, then x0 y0 x1 y1 exclusion per rectangle."""
import re
import sys

MAX_PARTS, MAX_RECTS, MAX_PART_LEN = 60, 60, 127
NUMBER = re.compile(r"\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def number_at(s, i, end):
    m = NUMBER.match(s[:end], i)
    return (float(m.group(0)), m.end()) if m else (None, i)


def coordinate(s, i):
    """-> (ok, value, factor, series or None (unchanged), end position)"""
    while i < len(s) and s[i] == " ":
        i += 1
    end = i
    while end < len(s) and s[end] not in ",;)]":
        end += 1
    if end == i:
        return False, 0, 0, None, i
    factor, sign, series = 0.0, 1.0, None
    if s[i] == "H":
        i += 1
        if i < end and s[i] in "xX":
            series, factor, i = True, 1.0, i + 1
        else:
            factor, i2 = number_at(s, i, end)
            if factor is None:
                return False, 0, 0, None, i
            series, i = False, i2
        while i < end and s[i] not in "+-":
            i += 1
        if i < end:
            sign = -1.0 if s[i] == "-" else 1.0
            i += 1
            if i < end and s[i] in "OM":
                i += 1
    value, i2 = number_at(s, i, end)
    found = value is not None
    if "x" in s[(i2 if found else i):end]:
        return False, 0, 0, None, end
    value = value * sign if found else 0.0
    ok = found or series is True or factor != 0
    return ok, value, factor, series, end


def part(s, section, locations):
    p = dict(x0=0.0, y0=0.0, x1=-1.0, y1=-1.0, hx0=0.0, hy0=0.0, hx1=0.0, hy1=0.0, loc=None, xs=False,
             ys=False, whole=False, excl=False)
    i = 0
    while i < len(s) and s[i] != "[" and not s[i].isalpha():
        i += 1
    p["excl"] = s.startswith("Exclude", i) or s.startswith("exclude", i)
    i = s.find("[", i)
    if i < 0:
        return False, p
    i += 1
    while i < len(s) and s[i] == " ":
        i += 1
    if i >= len(s):
        return False, p
    if s[i].isalpha():
        j = i
        while j < len(s) and s[j].isalnum():
            j += 1
        if s[i:j] not in locations:
            return False, p
        p["loc"], i = s[i:j], j

    def take(axis_value, axis_factor, flag, i):
        ok, v, f, series, i = coordinate(s, i)
        if ok:
            p[axis_value], p[axis_factor] = v, f
            if series is not None:
                p[flag] = series
        return ok, i

    c = s.find("(", i)
    if c >= 0:
        ok, i = take("x0", "hx0", "xs", c + 1)
        if not ok:
            return False, p
        ok, i = take("y0", "hy0", "ys", i + 1)
        if not ok or i >= len(s):
            return False, p
        i = s.find("(", i)
        if i < 0:
            return False, p
        ok, i = take("x1", "hx1", "xs", i + 1)
        if not ok or i >= len(s):
            return False, p
        ok, i = take("y1", "hy1", "ys", i + 1)
        return ok, p
    if not section:
        return False, p
    p.update(whole=True, x0=0.0, hx0=0.0, hx1=0.0, x1=10.0)
    ok, i = take("y0", "hy0", "ys", i)
    if not ok or i >= len(s):
        return False, p
    ok, i = take("y1", "hy1", "ys", i + 1)
    return ok, p


def parse(text, section, locations):
    log = text[:3].lower() == "log"
    start = 4 if log else 0
    end = text.find("]")
    if end < 0 or start >= end:
        return False, log, []
    parts, valid = [], True
    while True:
        if end - start + 1 > MAX_PART_LEN or len(parts) == MAX_PARTS:
            valid = False
            break
        ok, p = part(text[start:end + 1], section, locations)
        parts.append(p)
        valid = valid and ok
        start = end + 1
        if start < len(text):
            end = text.find("]", start)
            if end < 0:
                valid = False
        if start >= len(text) or not valid:
            break
    if all(p["excl"] for p in parts):
        valid = False
    return valid, log, parts


def rect(p, base, ratio, h, k):
    if p["loc"] is None or base == 0:
        return [p["x0"], p["y0"], p["x1"], p["y1"], float(p["excl"])]
    return [ratio * p["hx0"] * h + p["x0"], ratio * base * p["hy0"] * k + p["y0"],
            ratio * p["hx1"] * h + p["x1"], ratio * base * p["hy1"] * k + p["y1"], float(p["excl"])]


def expand(parts, valid, section, e1, e2, locations):
    if section:
        for p in parts:
            if p["whole"]:
                p["x1"] = e1
    if not parts or not valid:
        return []
    rects = []
    for p in parts:
        if len(rects) >= MAX_RECTS:
            break
        if p["loc"] is None:
            rects.append(rect(p, 1, 1, 1, 1))
            continue
        base, ratio = locations[p["loc"]]
        if base == 0 or ratio == 0:
            continue
        pairs = []
        if not p["xs"] and not p["ys"]:
            pairs = [(1, 1)]
        else:
            K = 2
            while p["hx0"] > 0 and e1 > p["hx0"] * ratio * K and K <= MAX_RECTS:
                K += 1
            J = 2
            while p["hy0"] > 0 and e2 > p["hy0"] * ratio * base * J and J <= MAX_RECTS:
                J += 1
            if p["ys"] and not p["xs"]:
                pairs = [(1, k) for k in range(1, J)]
            elif p["xs"] and not p["ys"]:
                pairs = [(h, 1) for h in range(1, K)]
            else:
                pairs = [(h, k) for h in range(1, min(K, 5)) for k in range(1, J)]
                pairs += [(h, k) for k in range(1, J) for h in range(5, K)]
        for h, k in pairs:
            if len(rects) < MAX_RECTS:
                rects.append(rect(p, base, ratio, h, k))
    return rects


def main():
    dst, text, section = sys.argv[2], sys.argv[3], sys.argv[4] == "1"
    e1, e2 = float(sys.argv[5]), float(sys.argv[6])
    locations = {}
    for spec in sys.argv[7:]:
        name, values = spec.split("=")
        base, ratio = values.split(":")
        locations[name] = (float(base), float(ratio))
    valid, log, parts = parse(text, section, locations)
    rects = expand(parts, valid, section, e1, e2, locations)
    out = [float(valid), float(log), float(len(rects))] + [v for r in rects for v in r]
    with open(dst, "wb") as f:
        import struct
        f.write(struct.pack("<%df" % len(out), *out))


main()
