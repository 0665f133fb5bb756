#!/usr/bin/python3
"""An independent version of the builder's textual replacement and conditions, printing random
cases with their results for the C++ tests to agree on.

Output, one case per line, fields separated by '|', definition lists written "name=value;...":
  E|root|own|text|expanded           Expand of text with the own list, then the root list
  C|root|own|kind|left|right|result  a condition of kind single, eq, ne or ifdef; result 0 or 1

Rules: Replace scans the text as it was, left to right, and puts the value for each occurrence
of the name, going on behind the occurrence (an empty name matches nothing). Expand applies every
entry of a list in order, then the parent's entries. "if (w)" is true when w expanded is exactly
"1" or "TRUE"; "==" and "!=" compare both expanded words exactly; "ifdef (w)" asks whether the own
list itself has an entry named w, unexpanded.
"""
import random


def replace(name, value, text):
    if not name:
        return text
    out, scan = [], 0
    while True:
        at = text.find(name, scan)
        if at < 0:
            break
        out.append(text[scan:at])
        out.append(value)
        scan = at + len(name)
    out.append(text[scan:])
    return ''.join(out)


def expand(lists, text):
    for entries in lists:
        for name, value in entries:
            text = replace(name, value, text)
    return text


def condition(kind, left, right, own, root):
    if kind == 'ifdef':
        return any(name == left for name, _ in own)
    a = expand([own, root], left)
    if kind == 'single':
        return a in ('1', 'TRUE')
    b = expand([own, root], right)
    return (a == b) == (kind == 'eq')


def word(rng, alphabet, shortest, longest):
    return ''.join(rng.choice(alphabet) for _ in range(rng.randint(shortest, longest)))


def entries(rng, count, values):
    result = []
    for _ in range(count):
        value = rng.choice(['TRUE', '1', '']) if rng.random() < 0.3 else word(rng, values, 0, 3)
        result.append((word(rng, 'AB$x', 1, 3), value))
    return result


def written(pairs):
    return ';'.join(name + '=' + value for name, value in pairs)


def main():
    rng = random.Random(20261217)
    for _ in range(400):
        root = [('$EMPTY', '')] + entries(rng, rng.randint(0, 3), 'AB1x $')
        own = entries(rng, rng.randint(0, 4), 'AB1x $')
        text = word(rng, 'AB$x1 EMPTY', 0, 14)
        print('|'.join(['E', written(root), written(own), text, expand([own, root], text)]))
    for _ in range(300):
        root = [('$EMPTY', '')] + entries(rng, rng.randint(0, 2), 'AB1x$')
        own = entries(rng, rng.randint(0, 3), 'AB1x$')
        kind = rng.choice(['single', 'eq', 'ne', 'ifdef'])
        left = rng.choice([name for name, _ in own + root] + ['TRUE', '1', word(rng, 'AB$x1', 1, 3)])
        right = rng.choice([name for name, _ in own + root] + [word(rng, 'AB$x1', 1, 3)])
        result = condition(kind, left, right, own, root)
        print('|'.join(['C', written(root), written(own), kind, left, right, '1' if result else '0']))


if __name__ == '__main__':
    main()
