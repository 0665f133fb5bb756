#!/usr/bin/env python3
"""The navigation tree's polygon branch, modelled apart from the editor's code:

    navi_tree_model.py make OUT.db VARIANT   a parameter database (make_fixtures.py "current",
                                             calc_param_tables.py "current", the polygon tables
                                             and the curve limits of the variant)
    navi_tree_model.py tree DB NAMES LOAD    the "Polygone" branch as the editor builds it, one
                                             line per item: two blanks per level, then
                                             text|kind|id|key|image|overlay|bold (LOAD 1: the
                                             individual polygons loaded)

NAMES holds the id/name service's names, one "table<TAB>id<TAB>name" line each, and the texts
"for", "in", "polygons", "general", "parameter", "individual", "empty", "load" as "text<TAB>KEY<TAB>TEXT".

Variants: "fixed" (fixed limits of one bench and one sensor), "nofixed" (learned limits only),
"twobench", "twosensor", "nopolygon" (fixed limits naming polygon -1 or 0 only), "many N"
(N fixed limits, each its own polygon), "wizard" (the individual polygons wizard's cases),
"learned N" (N learned limits whose maximum bound is polygon 1).
"""
import bisect
import os
import sqlite3
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "..", "databases", "testdata", "make_fixtures.py")
CALC_PARAMS = os.path.join(HERE, "calc_param_tables.py")

POLYGONS = [(1, 1003, "Upper RMS", 1), (2, 1003, "alpha", 1), (7, 2001, "GBX-FAIL order spectrum", 1),
            (3, 2001, "Par 2001", 0), (20, 1003, "Lp 20", 2), (21, 2001, "Lp 21", 2), (22, 1003, "Lp 22", 2)]

# type, bench, mode, instrument, channel, location, parameter, sensor, LimitType, FixLimitIdx
FIXED = [(3, 2, 1, 1003, 1, 1, 77, 1, 1, 20), (3, 2, 2, 1003, 1, 1, 77, 1, 1, 20), (3, 2, 1, 1003, 2, 2, 77, 1, 1, 1),
         (4, 2, 1, 2001, 2, 2, 78, 1, 1, 21), (3, 2, 1, 2001, 1, 1, 79, 1, 1, -1), (3, 2, 1, 2001, 1, 1, 78, 1, 1, 0),
         (3, 2, 1, 1003, 1, 2, 77, 1, 0, 22), (3, 2, 1, 2001, 1, 1, 77, 1, 1, 22)]


def limits(variant, count):
    if variant == "nofixed":
        return [row[:8] + (0, row[9]) for row in FIXED]
    if variant == "nopolygon":
        return [row for row in FIXED if row[9] in (-1, 0)]
    if variant == "twobench":
        return FIXED + [(3, 3, 1, 1003, 1, 1, 77, 1, 1, 22)]
    if variant == "twosensor":
        return FIXED + [(3, 2, 1, 1003, 1, 1, 77, 2, 1, 22)]
    if variant == "many":
        return [(3, 2, 1 + i % 2, 1003, 1 + i % 2, 1 + (i // 2) % 2, 1000 + i, 1, 1, 100 + i) for i in range(count)]
    if variant == "wizard":
        return WIZARD
    if variant == "learned":
        # Learned entries whose maximum-bound polygon is polygon 1.
        return [(3, 2, 1, 1003, 1, 1, 77, 1 + i, 0, -1, 1) for i in range(count)]
    return FIXED


# The wizard's cases: copy of the maximum bound, reuse of a fixed polygon, no maximum bound, a
# missing maximum bound, an entry already fixed, a fixed-limit index of 0 (LimitType, FixLimitIdx,
# MaxBoundIdx last).
WIZARD = [(3, 2, 1, 1003, 1, 1, 77, 1, 0, -1, 1), (3, 2, 2, 1003, 1, 1, 77, 1, 0, 7, 1),
          (3, 2, 1, 1003, 2, 2, 77, 1, 0, -1, -1), (3, 2, 1, 1003, 1, 2, 77, 1, 0, -1, 99),
          (4, 2, 1, 2001, 2, 2, 78, 1, 1, 21, 7), (3, 2, 1, 2001, 1, 1, 78, 1, 0, 0, 7)]


def make(path, variant, count):
    for command in ([sys.executable, FIXTURES, path, "current"], [sys.executable, CALC_PARAMS, "write", path, "current"]):
        subprocess.run(command, check=True)
    db = sqlite3.connect(path)
    polygons = list(POLYGONS)
    if variant == "many":
        polygons += [(100 + i, 1003, f"Lp {100 + i}", 2) for i in range(count)]
    db.execute("DROP TABLE IpPolygon")
    db.execute("CREATE TABLE IpPolygon (Id INTEGER PRIMARY KEY, InstrumentId INTEGER, Name NVARCHAR(500))")
    db.executemany("INSERT INTO IpPolygon VALUES (?, ?, ?)", [p[:3] for p in polygons])
    db.execute("CREATE TABLE IpPolygonProperty (Id INTEGER PRIMARY KEY, RotorId INTEGER, Usage INTEGER)")
    db.executemany("INSERT INTO IpPolygonProperty VALUES (?, 0, ?)", [(p[0], p[3]) for p in polygons])
    db.execute("CREATE TABLE IpPolygonValue (Id INTEGER, Nr INTEGER, x REAL, y REAL, PRIMARY KEY (Id, Nr))")
    db.executemany("INSERT INTO IpPolygonValue VALUES (?, ?, ?, ?)",
                   [(p[0], n, 10.0 * n, 1.0 + n) for p in polygons for n in range(1, 4)])
    db.execute("DELETE FROM LimCValue")
    rows = [row if len(row) == 11 else row + (11,) for row in limits(variant, count)]
    db.executemany("INSERT INTO LimCValue VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 10, ?, '', ?, ?)",
                   [row[:8] + (row[10], row[8], row[9]) for row in rows])
    # Instrument 7 has general entries but no definition.
    db.execute("INSERT INTO Instrument VALUES (7, 'Seven')")
    db.execute("INSERT INTO InstrumentParam VALUES (90, 7, 'Seventh', 2)")
    db.execute("INSERT INTO IpCalcParameter VALUES (90, 0, '1')")
    db.commit()
    db.close()


class Tree:
    def __init__(self):
        self.root = {"children": []}

    def insert(self, parent, text, kind, ident, key, image, sorted_, bold=False):
        item = {"text": text, "kind": kind, "id": ident, "key": list(key), "image": image, "bold": bold,
                "children": []}
        siblings = parent["children"]
        if sorted_:
            # After every sibling that does not compare greater, case-insensitively.
            keys = [s["text"].lower() for s in siblings]
            at = 0
            while at < len(keys) and keys[at] <= text.lower():
                at += 1
            siblings.insert(at, item)
        else:
            siblings.append(item)
        return item

    def dump(self, item, depth, out):
        for child in item["children"]:
            key = ",".join(map(str, child["key"]))
            out.append("  " * depth + f"{child['text']}|{child['kind']}|{child['id']}|{key}|{child['image']}|0|"
                       f"{1 if child['bold'] else 0}")
            self.dump(child, depth + 1, out)


def tree(path, names_file, load):
    names, texts = {}, {}
    with open(names_file, encoding="utf-8") as f:
        for line in f:
            a, b, c = line.rstrip("\n").split("\t")
            if a == "text":
                texts[b] = c
            else:
                names[(int(a), int(b))] = c

    def name(table, ident):
        return names[(table, ident)]

    db = sqlite3.connect(path)
    usage = {i: u for i, u in db.execute("SELECT Id, Usage FROM IpPolygonProperty")}
    polygons = {i: (n, t, usage.get(i, 1)) for i, n, t in db.execute("SELECT Id, InstrumentId, Name FROM IpPolygon")
                if n > 0}
    rows = db.execute("SELECT TypeId, BenchId, ModeId, InstrumentId, AnaChanId, LocationId, InstrParamId, "
                      "ApplicationSignalId, LimitType, FixLimitIdx FROM LimCValue").fetchall()
    rows.sort(key=lambda r: r[:8])
    t = Tree()
    none = [-1] * 8
    root = t.insert(t.root, texts["polygons"], 1, -1, none, 1, False, True)
    for usage_, kind, label in ((1, 4, "general"), (0, 3, "parameter")):
        group = t.insert(root, texts[label], 2, -1, none, 2, False, True)
        any_ = False
        for instrument in sorted({p[0] for p in polygons.values()}):
            own = sorted(i for i, p in polygons.items() if p[0] == instrument and p[2] == usage_)
            if not own:
                continue
            key = [-1, instrument, -1, -1, usage_, -1, -1, -1]
            folder = t.insert(group, texts["for"].replace("%1", name(1, instrument)), kind, -1, key, 3, True)
            for i in own:
                t.insert(folder, polygons[i][1], kind, i, key, 4, True)
            any_ = True
        if not any_:
            t.insert(group, texts["empty"], 0, -1, none, 8, False)
    node = t.insert(root, texts["individual"], 6, -1, none, 2, False, True)
    if not load:
        if any(r[8] == 1 for r in rows):
            t.insert(node, texts["load"], 11, 5, none, 8, False)
        else:
            t.insert(node, texts["empty"], 0, -1, none, 8, False)
    else:
        benches = {r[1] for r in rows}
        sensors = {r[7] for r in rows}

        def find(parent, key):
            for child in parent["children"]:
                if child["kind"] == 6 and all(k == -1 or k == c for k, c in zip(key, child["key"])):
                    return child
            return None

        def grouping(parent, key, text, sorted_, image):
            return find(parent, key) or t.insert(parent, text, 6, -1, key, image, sorted_)

        made = False
        for type_, bench, mode, instrument, channel, location, parameter, sensor, kind, polygon in rows:
            if kind != 1 or polygon in (-1, 0):
                continue
            key = [-1, -1, -1, -1, -1, -1, type_, bench]
            text = name(6, type_) if len(benches) < 2 else f"{name(6, type_)}, {name(7, bench)}"
            level = grouping(node, key, text, True, 5)
            key[1] = instrument
            level = grouping(level, list(key), texts["for"].replace("%1", name(1, instrument)), True, 3)
            key[0] = mode
            level = grouping(level, list(key), texts["in"].replace("%1", name(0, mode)), False, 6)
            key[3], key[2], key[5] = location, channel, sensor
            text = f"{name(3, location)} ({name(2, channel)})"
            if len(sensors) > 1:
                text += f", {name(5, sensor)}"
            level = grouping(level, list(key), text, False, 6)
            key[4] = parameter
            t.insert(level, f"{name(4, parameter)}: {polygons[polygon][1]}", 5, polygon, key, 4, True)
            made = True
        if not made:
            t.insert(node, texts["empty"], 0, -1, none, 8, False)
    out = []
    t.dump(t.root, 0, out)
    print("\n".join(out))


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 0)
    else:
        tree(sys.argv[2], sys.argv[3], sys.argv[4] == "1")


if __name__ == "__main__":
    main()
