"""A model of the order-lines text: rows parsed as the C library's "%f" then "%d %d %d" read
them, then written back. Input: a file with one case per line, the text in hex; output per case
the written text in hex, or "-" for an empty result."""
import re
import sys

import numpy as np

NUMBER = re.compile(r"[+-]?(?:(?:0[xX](?:[0-9a-fA-F]+\.?[0-9a-fA-F]*|\.[0-9a-fA-F]+)(?:[pP][+-]?[0-9]+)?)"
                    r"|(?:(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)|infinity|inf|nan(?:\([0-9A-Za-z_]*\))?)",
                    re.IGNORECASE)
INTEGER = re.compile(r"[ \t\r\n\v\f]*([+-]?[0-9]+)")


def c_float(text):
    m = NUMBER.match(text)
    if not m:
        return None, text
    s = m.group(0)
    low = s.lower().lstrip("+-")
    if low.startswith("0x"):
        value = float.fromhex(s)
    elif low.startswith("nan"):
        value = float("nan")
    else:
        value = float(s)
    with np.errstate(over="ignore"):
        return float(np.float32(value)), text[len(s):]


def parse_row(row):
    p = row.lstrip(" \t")
    if not p:
        return None
    value, rest = c_float(p)
    if value is None or not np.isfinite(value) or not value > 0:
        return None
    i = 0
    while i < len(rest) and rest[i] not in " \t":
        i += 1
    rest = rest[i:]
    if not rest:
        return value, 0
    numbers = []
    for _ in range(3):
        m = INTEGER.match(rest)
        if not m:
            break
        numbers.append(int(m.group(1)))
        rest = rest[m.end():]
    if len(numbers) < 3:
        return value, 0
    r, g, b = (n & 0xFF for n in numbers)
    return value, r + 256 * g + 65536 * b


def write(lines):
    out = ""
    for position, colour in lines:
        if colour:
            out += "%g \t       %3d \t       %3d \t       %3d\r\n" % (
                position, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)
        else:
            out += "%g\r\n" % position
    return out


def main():
    for case in open(sys.argv[1]).read().split("\n"):
        if case == "":
            continue
        text = bytes.fromhex(case).decode("utf-8")
        lines = [line for line in (parse_row(row) for row in text.split("\n")) if line is not None]
        written = write(lines)
        print(written.encode("utf-8").hex() if written else "-")


if __name__ == "__main__":
    main()
