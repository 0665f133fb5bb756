#!/usr/bin/env python3
"""A model of the mosaic window's level tree and tile layout, written from the rules of the
tree (levels, their values and names, the selection filter) and of the mosaic of a selected
item (headers, shared rows, the grid, the single line), over the type of testdata/mosaic.lake.

It writes testdata/mosaic_golden.txt: for each case a header line naming the settings and the
selected item, then the tree as paths ("T ...") and the tiles ("M column row colour mark text |
text2 | key"). The C++ test runs the module over the same cases and compares. Values are not
stored, so data tiles carry the colour of "not found" (34).

  mosaic_model.py --write   writes the golden file
  mosaic_model.py --check   fails when the golden file differs from the model
"""

import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
TESTDATA = HERE.parent.parent / "testdata"
LAKE = TESTDATA / "mosaic.lake"
GOLDEN = TESTDATA / "mosaic_golden.txt"

SEPARATOR = 2
PARTS = {4: [0], 6: [0], 8: [0], 10: [0], 12: [0], 14: [2, 3], 16: [1, 4], 18: [5]}


def tokens(line):
    return [a if a else b for a, b in re.findall(r'"([^"]*)"|(\S+)', line)]


def read_lake(path):
    tables = {}
    current = None
    for raw in path.read_text(encoding="utf-8-sig").splitlines():
        line = raw.strip()
        m = re.match(r"^(<T\w+>): \{$", line)
        if m:
            current = m.group(1)
            tables[current] = []
            continue
        if line.startswith("}"):
            current = None
            continue
        if current and line and not line.startswith(";"):
            tables[current].append(tokens(line))
    return tables


class Type:
    def __init__(self, tables):
        def names(table):
            return {int(r[0]): r[1] for r in tables.get(table, [])}

        self.mode = names("<TMode>")
        self.channel = names("<TChannel>")
        self.location = names("<TLocation>")
        self.instrument = names("<TInstrument>")
        self.phys = names("<TPhysMode>")
        self.signal = names("<TApplicationSignal>")
        self.parameter = {int(r[0]): (int(r[1]), r[2]) for r in tables["<TInstrumentParam>"]}
        self.mode_phys = {int(r[0]): int(r[1]) for r in tables.get("<TModeProperty>", [])}
        self.quantities = sorted(tuple(int(x) for x in r[:6]) for r in tables["<TIpParamAndStore>"])

    def value(self, level, key):
        """The value and the name of a key at a level."""
        m, i, c, l, p, s = key
        if level == 4:
            return m, self.mode.get(m, "")
        if level == 6:
            v = self.mode_phys.get(m, -1)
            return v, self.phys.get(v, "") if v != -1 else ""
        if level == 14:
            v = ((l & 0xFFFFFFFF) | ((c & 0xFFFFFFFF) << 16)) & 0xFFFFFFFF
            v = v - (1 << 32) if v >= 1 << 31 else v
            return v, "%s %s" % (self.location.get(l, ""), self.channel.get(c, ""))
        if level == 16:
            v = ((i & 0xFFFFFFFF) | ((p & 0xFFFFFFFF) << 16)) & 0xFFFFFFFF
            v = v - (1 << 32) if v >= 1 << 31 else v
            name = self.instrument.get(i, "")
            if sum(1 for inst, _ in self.parameter.values() if inst == i) >= 2:
                name = "%s %s" % (name, self.parameter.get(p, (0, ""))[1])
            return v, name
        if level == 18:
            return s, self.signal.get(s, "")
        return -1, ""

    def clavis_text(self, key):
        m, i, c, l, p, s = key

        def n(v, table):
            return "x" if v == -1 else table.get(v, "")

        params = {k: v[1] for k, v in self.parameter.items()}
        return "  ".join([n(m, self.mode), n(i, self.instrument), n(p, params), n(l, self.location),
                          n(c, self.channel), n(s, self.signal)])[:79]


def matches(a, b):
    return all(x == y or x == -1 or y == -1 for x, y in zip(a, b))


def copy_parts(level, source, target):
    target = list(target)
    for part in PARTS.get(level, []):
        target[part] = source[part]
    return tuple(target)


class Item:
    def __init__(self, level, value, key, text, parent):
        self.level, self.value, self.key, self.text, self.parent = level, value, key, text, parent
        self.children = []


def used_levels(order, count):
    used = []
    for level in order[:count]:
        if level == SEPARATOR:
            break
        used.append(level)
    return used


def passes(selections, key, level):
    part = {4: 0, 14: 3, 16: 1}.get(level)
    if part is None:
        return True
    chosen = selections[part]
    if not chosen:
        return False
    return min(chosen) == -1 or key[part] in chosen


def build_tree(kind, used, selections):
    items, top = [], []
    for k in kind.quantities:
        if not all(passes(selections, k, level) for level in used):
            continue
        a = (-1,) * 6
        parent = None
        for level in used:
            a = copy_parts(level, k, a)
            value, name = kind.value(level, a)
            siblings = parent.children if parent else top
            found = next((x for x in siblings if x.level == level and x.value == value), None)
            if found is None:
                found = Item(level, value, a, name if value != -1 else "", parent)
                items.append(found)
                siblings.append(found)
            parent = found
    return items, top


def path(item):
    text = item.text
    while item.parent is not None:
        item = item.parent
        text = "%s / %s" % (item.text, text)
    return text


def mosaic(kind, used, selected, top, layout):
    """The tiles of the mosaic of the selected item (None: the top)."""
    children = selected.children if selected else top
    tiles = []

    def add(column, row, colour, header, text, level, value, key, tip=""):
        tiles.append(dict(column=column, row=row, colour=colour, header=header, text=text[:99], level=level,
                          value=value, key=key, tip=tip))

    base = selected.key if selected else (-1,) * 6
    if selected is not None:
        add(0, 0, 35, False, path(selected), selected.level, 0, base)
    columns = rows = 0
    grandchildren = False
    for child in children:
        key = copy_parts(child.level, child.key, base)
        if layout == 0:
            columns += 1
            add(columns, 0, 32, True, child.text, child.level, child.value, key, kind.clavis_text(key))
        else:
            rows += 1
            add(0, rows, 32, True, child.text, child.level, child.value, key, kind.clavis_text(key))
        for g in child.children:
            grandchildren = True
            if layout == 0:
                known = any(t["column"] == 0 and t["row"] >= 1 and t["value"] == g.value for t in tiles)
            else:
                known = any(t["row"] == 0 and t["column"] >= 1 and t["value"] == g.value for t in tiles)
            if known:
                continue
            gkey = copy_parts(g.level, g.key, base)
            if layout == 0:
                rows += 1
                add(0, rows, 32, True, g.text, g.level, g.value, gkey, kind.clavis_text(gkey))
            else:
                columns += 1
                add(columns, 0, 32, True, g.text, g.level, g.value, gkey, kind.clavis_text(gkey))
    depth = 0
    item = selected
    while item is not None:
        depth += 1
        item = item.parent
    below = depth + 2
    next_level = used[below] if grandchildren and below < len(used) else SEPARATOR

    def at(column, row):
        return next(t for t in tiles if t["column"] == column and t["row"] == row)

    def first_match(key):
        return next((q for q in kind.quantities if q >= key and matches(q, key)), None)

    if rows and columns:
        for l in range(1, rows + 1):
            for m in range(1, columns + 1):
                r, c = at(0, l), at(m, 0)
                key = copy_parts(c["level"], c["key"], copy_parts(r["level"], r["key"], base))
                if first_match(key) is not None:
                    add(m, l, 34, False, "", next_level, 0, key, kind.clavis_text(key))
    else:
        for n in range(1, max(rows, columns) + 1):
            h = at(n, 0) if columns else at(0, n)
            key = copy_parts(h["level"], h["key"], base)
            entry = first_match(key)
            if entry is not None:
                if columns:
                    add(n, 1, 34, False, "", next_level, 0, key, kind.clavis_text(entry))
                else:
                    add(1, n, 34, False, "", next_level, 0, key, kind.clavis_text(entry))
    return tiles


DEFAULT = [4, 16, 14, 18, 2, 6, 8, 10, 12, -1]
CASES = [
    # order, count, steps, instruments, locations, layout, selected path ("" the top)
    (DEFAULT, 9, [-1], [-1], [-1], 0, ""),
    (DEFAULT, 9, [-1], [-1], [-1], 1, ""),
    (DEFAULT, 9, [-1], [-1], [-1], 0, "Idle"),
    (DEFAULT, 9, [-1], [-1], [-1], 1, "Coast"),
    (DEFAULT, 9, [-1], [-1], [-1], 0, "Run up / Level RMS"),
    ([4, 16, 2, 14, 18, 6, 8, 10, 12, -1], 9, [-1], [-1], [-1], 0, ""),
    ([4, 14, 16, 18, 2, 6, 8, 10, 12, -1], 9, [-1], [-1], [-1], 0, "Idle"),
    (DEFAULT, 9, [], [-1], [-1], 0, ""),
    (DEFAULT, 9, [3], [-1], [-1], 0, ""),
    (DEFAULT, 9, [-1], [1001, 3001], [2], 1, ""),
    ([4, 2, 16, 14, 18, 6, 8, 10, 12, -1], 9, [-1], [-1], [-1], 0, ""),
    ([4, 2, 16, 14, 18, 6, 8, 10, 12, -1], 9, [-1], [-1], [-1], 1, ""),
    ([16, 14, 6, 2, 4, 18, 8, 10, 12, -1], 9, [-1], [-1], [-1], 0, "Level RMS"),
    ([14, 4, 6, 2, 16, 18, 8, 10, 12, -1], 9, [-1], [-1], [-1], 0, "Rotor A Housing"),
    ([2, 4, 16, 14, 18, 6, 8, 10, 12, -1], 9, [-1], [-1], [-1], 0, ""),
]


def ints(values):
    return " ".join(str(v) for v in values) if values else "none"


def render(kind):
    out = []
    for order, count, steps, instruments, locations, layout, chosen in CASES:
        selections = [[-1]] * 6
        selections[0], selections[1], selections[3] = steps, instruments, locations
        used = used_levels(order, count)
        items, top = build_tree(kind, used, selections)
        out.append("case | order %s | count %d | steps %s | instruments %s | locations %s | layout %d | select %s"
                   % (ints(order), count, ints(steps), ints(instruments), ints(locations), layout, chosen or "-"))

        def walk(level_items):
            for item in level_items:
                out.append("T " + path(item))
                walk(item.children)

        walk(top)
        selected = next((i for i in items if path(i) == chosen), None) if chosen else None
        for t in mosaic(kind, used, selected, top, layout):
            out.append("M %d %d %d %s %s |  | %s" % (t["column"], t["row"], t["colour"], "H" if t["header"] else "-",
                                                     t["text"], " ".join(str(p) for p in t["key"])))
            out.append("  tip " + t["tip"])
    return "\n".join(out) + "\n"


def main():
    text = render(Type(read_lake(LAKE)))
    if "--write" in sys.argv:
        GOLDEN.write_text(text, encoding="utf-8")
        return 0
    if "--check" in sys.argv:
        if GOLDEN.read_text(encoding="utf-8") != text:
            print("mosaic_golden.txt differs from the model; run with --write and review the change")
            return 1
        return 0
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
